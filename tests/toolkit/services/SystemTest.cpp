/*
 * Tests CCSystem's alerts, its app support folder lookup and its URL opener. Alerts go through a
 * ScriptedAlertResponder, which records what was asked and whether a modal scope was active at
 * that time. Folder and opener tests work inside a temporary root, pointing XDG_DATA_HOME or PATH
 * there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "toolkit/core/CCModalScope.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/services/CCSystem.h"
#include "tests/support/ScriptedAlertResponder.h"

namespace fs = std::filesystem;

namespace
{
class SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/rq5-system-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override
    {
        // The responder is a local of each test, so it is removed before the next test can reach
        // it.
        CCSystem::SetAlertResponder(nullptr);
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }
    std::string root;
};
}

TEST_F(SystemTest, AlertsRunInsideAModalScopeAndReturnTheAnswer)
{
    ScriptedAlertResponder responder;
    CCSystem::SetAlertResponder(&responder);
    responder.answers = {true};
    EXPECT_TRUE(CCSystem::AskYesNo("Erase the device?\nThis cannot be undone."));
    EXPECT_TRUE(responder.modalWhileAsked);
    // No scripted answer is left for this second question, and it gets no.
    EXPECT_FALSE(CCSystem::AskYesNo("Again?"));
    EXPECT_EQ(responder.asked, (std::vector<std::string>{"Erase the device?\nThis cannot be undone.", "Again?"}));

    responder.modalWhileAsked = false;
    CCSystem::ShowError("Update failed");
    EXPECT_TRUE(responder.modalWhileAsked);
    EXPECT_EQ(responder.errors, std::vector<std::string>{"Update failed"});
    // Each alert's modal scope has ended once the call returns.
    EXPECT_FALSE(CCModalScope::IsActive());
}

TEST_F(SystemTest, AQuestionThatCannotBeShownCountsAsNo)
{
    // With no responder installed the question cannot be shown, and the answer is no.
    EXPECT_FALSE(CCSystem::AskYesNo("Erase?"));
    EXPECT_FALSE(CCModalScope::IsActive());
}

TEST_F(SystemTest, AnAlertShownBeforeTheIconIsNamedLeavesTheIconUnnamedForTheRun)
{
    ScriptedAlertResponder responder;
    CCSystem::SetAlertResponder(&responder);
    CCSystem::ShowError("Early");
    // The alert has already been shown, so setting the icon name afterwards leaves it empty.
    CCStringRegistry::Set(CCSTR_ALERT_ICON, "alert.png");
    EXPECT_EQ(CCStringRegistry::Get(CCSTR_ALERT_ICON), "");
    EXPECT_EQ(responder.errors, std::vector<std::string>{"Early"});
}

TEST_F(SystemTest, TheAppSupportFolderIsCreatedAndEndsWithASlashWhenAsked)
{
    const std::string data = root + "/new/share";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    char buffer[CCSYSTEM_FOLDER_SIZE];
    // Id 0 is the only one that succeeds here; the folder under XDG_DATA_HOME is created, and
    // passing true adds the trailing slash.
    ASSERT_TRUE(CCSystem::GetAppSupportFolder(0, buffer, true));
    EXPECT_EQ(std::string(buffer), data + "/");
    EXPECT_TRUE(fs::is_directory(data));
    ASSERT_TRUE(CCSystem::GetAppSupportFolder(0, buffer, false));
    EXPECT_EQ(std::string(buffer), data);

    EXPECT_FALSE(CCSystem::GetAppSupportFolder(1, buffer, true));
    // A failed lookup leaves an empty string in the buffer.
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(SystemTest, AFolderPathThatLeavesNoRoomForTheSlashFails)
{
    // 255 characters fit with their NUL; the slash does not.
    std::string data = root + "/";
    data += std::string(255 - data.size(), 'd');
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    char buffer[CCSYSTEM_FOLDER_SIZE];
    EXPECT_TRUE(CCSystem::GetAppSupportFolder(0, buffer, false));
    EXPECT_EQ(std::string(buffer), data);
    // The slash would need a 257th byte, so the call fails and empties the buffer rather than
    // dropping the slash.
    EXPECT_FALSE(CCSystem::GetAppSupportFolder(0, buffer, true));
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(SystemTest, OpenUrlStartsTheOpenerWithTheAddressAlone)
{
    const std::string fake = root + "/xdg-open";
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.log\"\n";
    fs::permissions(fake, fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH");
    ::setenv("PATH", (root + ":" + savedPath).c_str(), 1);
    CCSystem::OpenURL("https://www.example.com/rq5?a=1&b=2; echo x");
    ::setenv("PATH", savedPath.c_str(), 1);
    // The opener reaps its child itself; this wait only ends once no child is left, whoever reaped it.
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR)
    {
    }
    std::ifstream in(fake + ".log");
    std::stringstream ss;
    ss << in.rdbuf();
    // An argument count of 1 and the whole address as a single argument show that the semicolon
    // and the text after it were not split off or run.
    EXPECT_EQ(ss.str(), "1|https://www.example.com/rq5?a=1&b=2; echo x|");
}
