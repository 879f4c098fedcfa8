/*
 * Tests saving settings files through Rq5Process with a scripted host and an alert responder that
 * collects error texts. Each test sets the path the chooser answers with, saves, then checks the
 * file's bytes, its mode, the folder's names and the alerts. Saves that need a lowered file-size
 * limit or another user identity run in a forked child through SaveInChild, so those process-wide
 * changes end with the child. The last test kills a saving child at varying moments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "device/Rq5Process.h"
#include "device/SettingsFileWriter.h"
#include "platform/FileSizeLimitSignal.h"
#include "tests/device/SettingsFileFolder.h"
#include "tests/device/SettingsFileModel.h"
#include "tests/device/SettingsFileTestHost.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ScriptedAlertResponder.h"
#include "toolkit/services/CCSystem.h"

using namespace settings_file_test;
using ::testing::HasSubstr;

namespace
{
// Ends each error with a newline so a child can hand back every alert as one string that HasSubstr
// can search.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

class SettingsFileSave : public ::testing::Test
{
protected:
    // The distinct fill makes every stored setting differ, so a save that drops or swaps a setting
    // changes the bytes; the responder is reset in TearDown because it is a member and dies with
    // the fixture.
    void SetUp() override
    {
        FillDistinct(model.process);
        model.process.host = &host;
        CCSystem::SetAlertResponder(&alerts);
    }
    void TearDown() override { CCSystem::SetAlertResponder(nullptr); }

    // Saves all settings into path in a forked child after prepare has run
    // there; returns the errors the child showed.
    std::string SaveInChild(const std::string& path, const std::function<std::string()>& prepare)
    {
        return InChild([&] {
            std::string failed = prepare();
            if (!failed.empty())
                return failed;
            host.chosen = path;
            model.process.SaveAllSettingsFile();
            return Joined(alerts.errors);
        });
    }

    Model model;
    SettingsFileTestHost host;
    ScriptedAlertResponder alerts;
    SettingsFileFolder folder;
};
}

TEST_F(SettingsFileSave, EachKindProposesItsNameAndPatternAndWritesTheModelsFile)
{
    struct Case
    {
        const char* name;
        std::function<void(Rq5Process&)> save;
        const char* proposed;
        const char* pattern;
        std::vector<u8> expected;
    };
    const Case cases[] = {
        {"all settings", [](Rq5Process& p) { p.SaveAllSettingsFile(); }, "Rq5_all.Rq5_all", "*.Rq5_all",
         SettingsFileWriteAllSettings(model.process)},
        {"configuration C", [](Rq5Process& p) { p.SaveMidiConfigFile(2); }, "Rq5_midi", "*.Rq5_midi",
         SettingsFileWriteMidiConfig(model.process, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Assigning a fresh host clears the previous case's recorded calls while
        // model.process.host still points at this same object, so each case sees exactly one
        // proposal and one pattern.
        host = SettingsFileTestHost();
        host.chosen = folder.File("saved");
        c.save(model.process);
        EXPECT_EQ(host.proposed, std::vector<std::string>{c.proposed});
        EXPECT_EQ(host.patternsAsked, std::vector<std::string>{c.pattern});
        EXPECT_EQ(ReadBytes(host.chosen), c.expected);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"saved"}) << "nothing left beside the file";
    }
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(SettingsFileSave, ReplacingAFileKeepsItsPermissions)
{
    const std::string path = folder.File("mine.Rq5_all");
    WriteBytes(path, {1, 2, 3});
    ::chmod(path.c_str(), 0640);
    host.chosen = path;
    model.process.SaveAllSettingsFile();

    // The 0640 mode set before saving must survive the replacement; 07777 keeps all twelve
    // permission bits in the check.
    EXPECT_EQ(ReadBytes(path), SettingsFileWriteAllSettings(model.process));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"mine.Rq5_all"});
}

TEST_F(SettingsFileSave, SavingThroughASymbolicLinkWritesTheFileItPointsTo)
{
    const std::string target = folder.File("real.Rq5_all");
    const std::string link = folder.File("link.Rq5_all");
    WriteBytes(target, {1, 2, 3});
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    host.chosen = link;
    model.process.SaveAllSettingsFile();

    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(target), SettingsFileWriteAllSettings(model.process));
}

TEST_F(SettingsFileSave, ASaveThroughAnotherUsersLinkInASharedFolderKeepsTheLinkedFileAndSaysSo)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    const std::string shared = folder.File("shared");
    // The folder then becomes world-writable with the sticky bit (01777), and the link inside it
    // is made by the other user.
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ::chmod(shared.c_str(), 01777);
    const std::string notes = folder.File("notes");
    WriteBytes(notes, {'n', 'o', 't', 'e', 's'});
    const std::string link = shared + "/settings.Rq5_all";
    ASSERT_EQ(AsOtherUser([&] { return ::symlink(notes.c_str(), link.c_str()) == 0 ? "" : "no link"; }), "");

    host.chosen = link;
    model.process.SaveAllSettingsFile();

    // Exactly one alert: the save refuses to write through the other user's link, the notes file
    // keeps its bytes and the link stays the shared folder's only entry.
    ASSERT_EQ(alerts.errors.size(), 1u);
    EXPECT_THAT(alerts.errors[0], HasSubstr("\"" + link + "\" could not be saved: Permission denied"));
    EXPECT_EQ(ReadBytes(notes), (std::vector<u8>{'n', 'o', 't', 'e', 's'}));
    EXPECT_EQ(SettingsFileFolder::Names(shared), std::vector<std::string>{"settings.Rq5_all"});
}

TEST_F(SettingsFileSave, ACancelledOrUnavailableChooserTouchesNothing)
{
    const std::string path = folder.File("old.Rq5_all");
    WriteBytes(path, {9, 9, 9});

    host.chosen.clear();
    model.process.SaveAllSettingsFile();
    model.process.SaveMidiConfigFile(0);
    model.process.host = nullptr;
    model.process.SaveAllSettingsFile();

    // Only two proposals: both saves with an empty answer asked the chooser, while the third has
    // no host and asks nothing.
    EXPECT_EQ(host.proposed.size(), 2u);
    EXPECT_EQ(ReadBytes(path), (std::vector<u8>{9, 9, 9}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.Rq5_all"});
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(SettingsFileSave, AConfigurationPastDIsNotSaved)
{
    host.chosen = folder.File("e.Rq5_midi");
    // Index 4 is one past configuration D (index 2 above is configuration C), so no name is
    // proposed and the chooser is never reached.
    model.process.SaveMidiConfigFile(4);

    EXPECT_TRUE(host.proposed.empty());
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(SettingsFileSave, AChosenPathThatDoesNotFitTheBufferCountsAsCancelled)
{
    // The first 1,024 bytes alone would name a file in the folder.
    host.chosen = folder.File(std::string(RQ5_PATH_BUFFER_SIZE, 'a'));
    // The buffer then holds chosen's first RQ5_PATH_BUFFER_SIZE bytes and no terminator; the save
    // must treat that as a cancel, creating nothing and raising no alert.
    host.overfill = true;
    model.process.SaveAllSettingsFile();

    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(SettingsFileSave, AFileThatCannotBeCreatedIsReportedByName)
{
    const std::string path = folder.File("missing-folder/x.Rq5_all");
    host.chosen = path;
    model.process.SaveMidiConfigFile(1);

    ASSERT_EQ(alerts.errors.size(), 1u);
    EXPECT_THAT(alerts.errors[0], HasSubstr("\"" + path + "\""));
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(SettingsFileSave, ASaveIntoAFullFileSystemKeepsTheOldFileAndSaysSo)
{
    const std::string path = folder.File("settings.Rq5_all");
    const std::vector<u8> old = SettingsFileWriteMidiConfig(model.process, 3);
    WriteBytes(path, old);

    const std::string errors = SaveInChild(path, [] {
        // Room for the old file, not for the new one.
        const rlimit limit = {200, 200};
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
        // makes the write fail with EFBIG instead, shown as "File too large".
        IgnoreFileSizeLimitSignal();
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : std::string("setrlimit failed");
    });

    EXPECT_THAT(errors, HasSubstr("\"" + path + "\" could not be saved: File too large"));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.Rq5_all"});
}

TEST_F(SettingsFileSave, ASaveIntoAFolderWithoutWritePermissionKeepsTheOldFileAndSaysSo)
{
    const std::string locked = folder.File("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    const std::string path = locked + "/settings.Rq5_all";
    const std::vector<u8> old = {1, 2, 3, 4};
    WriteBytes(path, old);
    ::chmod(path.c_str(), 0666);
    // Permission bits do not stop root: as root the child becomes nobody.
    const bool root = ::geteuid() == 0;
    // The file stays 0666 while the folder loses write permission, so the expected Permission
    // denied comes from the folder, not the file.
    if (!root)
        ::chmod(locked.c_str(), 0555);

    const std::string errors = SaveInChild(path, [root] {
        if (!root)
            return std::string();
        return BecomeOtherUser() ? std::string() : std::string("could not drop privileges");
    });
    ::chmod(locked.c_str(), 0755);

    EXPECT_THAT(errors, HasSubstr("\"" + path + "\" could not be saved: Permission denied"));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(SettingsFileFolder::Names(locked), std::vector<std::string>{"settings.Rq5_all"});
}

TEST_F(SettingsFileSave, AProcessKilledInTheMiddleOfSavesLeavesTheOldOrTheNewFileWhole)
{
    // The other model holds the alternate fill, so its file differs from the first model's and a
    // torn mix of the two matches neither.
    Model other;
    FillDistinct(other.process, true);
    other.process.host = &host;
    const std::vector<u8> first = SettingsFileWriteAllSettings(model.process);
    const std::vector<u8> second = SettingsFileWriteAllSettings(other.process);
    const std::string path = folder.File("busy.Rq5_all");
    WriteBytes(path, first);
    host.chosen = path;

    for (int round = 0; round < 20; ++round)
    {
        // The pipe tells the parent the child has finished one full pair of saves, so every kill
        // falls inside a save loop that has already written the file; only SIGKILL ends that loop.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(started[0]);
            for (bool told = false;; told = true)
            {
                other.process.SaveAllSettingsFile();
                model.process.SaveAllSettingsFile();
                if (!told)
                    (void)!::write(started[1], "s", 1);
            }
        }
        ::close(started[1]);
        char signal;
        // Once the start byte arrives the parent waits 137 × round microseconds, from 0 in round 0
        // to 2603 in round 19, so the kill lands at different points of the saves.
        ASSERT_EQ(::read(started[0], &signal, 1), 1);
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(137 * round));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const std::vector<u8> now = ReadBytes(path);
        // The file must equal one model's complete output; anything else, such as a partly written
        // file, fails the round.
        EXPECT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
    }
}
