#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/editor/support/EditorFixture.h"

namespace
{
using EditorProcessHostTest = EditorFixture;

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all.insert(entry.path().filename().string());
    return all;
}
}

TEST_F(EditorProcessHostTest, TheModelReachesThePageAndTheHostsChoosersThroughTheEditor)
{
    OpenEditor();
    Rq5ProcessHost* host = Process().host;
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->HasPage());
    EXPECT_EQ(host->DeviceMenu(), Page().deviceMenu);
    EXPECT_EQ(host->ContentPanel(), Page().contentPanel);
    EXPECT_EQ(host->InformationTextCtrl(Rq5ProcessHost::kFirmwareVersion), Page().firmwareVersionText);
    EXPECT_EQ(host->InformationTextCtrl(Rq5ProcessHost::kEditorVersion), Page().editorVersionText);
    EXPECT_EQ(host->InformationTextCtrl(Rq5ProcessHost::kInformationTextCount), nullptr);

    char path[RQ5_PATH_BUFFER_SIZE] = "Rq5_all.Rq5_all";
    saveChoices = {std::string("/home/user/Documents/mine.Rq5_all")};
    EXPECT_TRUE(host->ChooseFileToSave(path, "*.Rq5_all"));
    EXPECT_STREQ(path, "/home/user/Documents/mine.Rq5_all");
    EXPECT_EQ(proposedNames, std::vector<std::string>{"Rq5_all.Rq5_all"});
    EXPECT_EQ(savePatterns, std::vector<std::string>{"*.Rq5_all"});

    openChoices = {std::nullopt};
    EXPECT_FALSE(host->ChooseFileToOpen(path, "*.Rq5_midi,*.Rq5_all"));
    EXPECT_EQ(openPatterns, std::vector<std::string>{"*.Rq5_midi,*.Rq5_all"});
}

TEST_F(EditorProcessHostTest, ClosingTheEditorReleasesModelPagePreferencesAndCallbacks)
{
    OpenEditor();
    CCEditor* e = editor.get();
    Rq5Process* process = e->process;
    ASSERT_EQ(process->host != nullptr, true);
    CloseEditor();
    EXPECT_EQ(timers.Count(), 0u);
    // A second editor opens on a clean toolkit.
    OpenEditor();
    EXPECT_TRUE(editor->process->host->HasPage());
}

TEST_F(EditorProcessHostTest, AChosenNameWithoutThePatternsExtensionGetsIt)
{
    struct Case
    {
        const char* chosen;
        const char* patterns;
        const char* saved;
    };
    const Case cases[] = {
        {"/f/Rq5_midi", "*.Rq5_midi", "/f/Rq5_midi.Rq5_midi"},
        {"/f/Rq5_all.Rq5_all", "*.Rq5_all", "/f/Rq5_all.Rq5_all"},
        {"/f/notes.txt", "*.Rq5_all", "/f/notes.txt.Rq5_all"},
        {"/f/mine.Rq5_all", "*.Rq5_midi", "/f/mine.Rq5_all.Rq5_midi"},
        {"/f/mine.rq5_midi", "*.Rq5_midi", "/f/mine.rq5_midi"},
        {"/f/SONG.RQ5_MIDI", "*.Rq5_midi", "/f/SONG.RQ5_MIDI"},
        {"/f/mine.RQ5_ALL", "*.Rq5_midi,*.Rq5_all", "/f/mine.RQ5_ALL"},
        {"/f/song.", "*.Rq5_midi", "/f/song.Rq5_midi"},
        {"/f/song..", "*.Rq5_midi", "/f/song..Rq5_midi"},
        {"/f/song.Rq5_midi.", "*.Rq5_midi", "/f/song.Rq5_midi"},
        {"/f/song.Rq5_midi...", "*.Rq5_midi", "/f/song.Rq5_midi"},
        {"/f/SONG.RQ5_MIDI.", "*.Rq5_midi", "/f/SONG.RQ5_MIDI"},
        {"/f/mine.Rq5_all.", "*.Rq5_midi,*.Rq5_all", "/f/mine.Rq5_all"},
        {"/f.Rq5_midi/mine", "*.Rq5_midi", "/f.Rq5_midi/mine.Rq5_midi"},
        {"/f/any", "*", "/f/any"},
    };
    OpenEditor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        char path[RQ5_PATH_BUFFER_SIZE] = "proposed";
        saveChoices = {std::string(c.chosen)};
        EXPECT_TRUE(Process().host->ChooseFileToSave(path, c.patterns));
        EXPECT_STREQ(path, c.saved);
    }
    EXPECT_TRUE(alerts.asked.empty());
}

TEST_F(EditorProcessHostTest, AFileOfTheExtendedNameIsReplacedOnlyWhenTheUserSaysSo)
{
    OpenEditor();
    const std::string existing = home + "/mine.Rq5_midi";
    std::ofstream(existing) << "old";
    for (const bool yes : {false, true})
    {
        SCOPED_TRACE(yes ? "yes" : "no");
        alerts.answers = {yes};
        alerts.asked.clear();
        char path[RQ5_PATH_BUFFER_SIZE] = "Rq5_midi";
        saveChoices = {home + "/mine"};
        EXPECT_EQ(Process().host->ChooseFileToSave(path, "*.Rq5_midi"), yes);
        EXPECT_STREQ(path, yes ? existing.c_str() : "");
        EXPECT_EQ(alerts.asked, std::vector<std::string>{"\"mine.Rq5_midi\" already exists. Do you want to replace it?"});
    }
}

TEST_F(EditorProcessHostTest, AnExistingFileIsReplacedOnlyAfterTheSameQuestionHoweverItsNameWasTyped)
{
    OpenEditor();
    std::ofstream(home + "/mine.Rq5_midi") << "old";
    std::ofstream(home + "/SONG.RQ5_MIDI") << "old";
    struct Case
    {
        std::string typed;
        std::string existing;
    };
    const Case cases[] = {
        {"mine", "mine.Rq5_midi"},
        {"mine.Rq5_midi", "mine.Rq5_midi"},
        {"mine.", "mine.Rq5_midi"},
        {"mine.Rq5_midi.", "mine.Rq5_midi"},
        {"SONG.RQ5_MIDI", "SONG.RQ5_MIDI"},
    };
    for (const Case& c : cases)
        for (const bool yes : {false, true})
        {
            SCOPED_TRACE(c.typed + (yes ? ": yes" : ": no"));
            alerts.answers = {yes};
            alerts.asked.clear();
            char path[RQ5_PATH_BUFFER_SIZE] = "Rq5_midi";
            saveChoices = {home + "/" + c.typed};
            EXPECT_EQ(Process().host->ChooseFileToSave(path, "*.Rq5_midi"), yes);
            EXPECT_EQ(alerts.asked,
                      std::vector<std::string>{"\"" + c.existing + "\" already exists. Do you want to replace it?"});
            EXPECT_EQ(std::string(path), yes ? home + "/" + c.existing : "");
        }
}

// 255 bytes is the longest name the usual file systems take.
TEST_F(EditorProcessHostTest, ANameTooLongOnceExtendedIsRefusedWithAMessageBeforeAnythingIsWritten)
{
    Plug("RQ5-0001");
    OpenConnected();
    SendValueChanged(CCID_VIEW_SELECTOR, 1, 0.0f);
    const std::string longest(255 - std::strlen(".Rq5_midi"), 'a');
    saveChoices = {home + "/" + longest};
    SendValueChanged(CCID_SAVE, 0, 0.0f);
    EXPECT_EQ(std::filesystem::file_size(home + "/" + longest + ".Rq5_midi"), 112u);
    EXPECT_TRUE(alerts.errors.empty());

    const std::set<std::string> before = NamesIn(home);
    for (const std::string& typed : {longest + "b", std::string(250, 'c'), std::string(255, 'd') + "."})
    {
        SCOPED_TRACE(typed.size());
        alerts.errors.clear();
        saveChoices = {home + "/" + typed};
        SendValueChanged(CCID_SAVE, 0, 0.0f);
        EXPECT_EQ(alerts.errors, std::vector<std::string>{"This file name is too long once \".Rq5_midi\" is added.\n\n"
                                                          "Please choose a shorter name."});
        EXPECT_TRUE(alerts.asked.empty());
    }
    EXPECT_EQ(NamesIn(home), before);
}

TEST_F(EditorProcessHostTest, APathThatTheExtensionWouldPushPastTheBufferIsCancelledWithAMessage)
{
    std::string deep;
    while (deep.size() < RQ5_PATH_BUFFER_SIZE - 100)
        deep += "/" + std::string(99, 'f');
    struct Case
    {
        const char* name;
        std::string chosen;
        std::string error;
    };
    // With ".Rq5_midi" each needs 1,024 bytes and the terminating NUL.
    const Case cases[] = {
        {"in a deep folder", deep + "/" + std::string(RQ5_PATH_BUFFER_SIZE - 9 - deep.size() - 1, 'a'),
         "This file's path is too long once \".Rq5_midi\" is added.\n\n"
         "Please choose a shorter name or another folder."},
        {"under a name too long for any folder", "/" + std::string(RQ5_PATH_BUFFER_SIZE - 10, 'a'),
         "This file name is too long once \".Rq5_midi\" is added.\n\nPlease choose a shorter name."},
    };
    OpenEditor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.chosen.size(), RQ5_PATH_BUFFER_SIZE - 9);
        alerts.errors.clear();
        char path[RQ5_PATH_BUFFER_SIZE] = "Rq5_midi";
        saveChoices = {c.chosen};
        EXPECT_FALSE(Process().host->ChooseFileToSave(path, "*.Rq5_midi"));
        EXPECT_STREQ(path, "");
        EXPECT_EQ(alerts.errors, std::vector<std::string>{c.error});
        EXPECT_TRUE(alerts.asked.empty());
    }
}

TEST_F(EditorProcessHostTest, ANameOfOnlyDotsAndTheExtensionIsRefusedWithAMessageAskingForANameBeforeAnythingIsWritten)
{
    Plug("RQ5-0001");
    OpenConnected();
    SendValueChanged(CCID_VIEW_SELECTOR, 1, 0.0f);
    const std::set<std::string> before = NamesIn(home);
    for (const char* typed : {".Rq5_midi", ".RQ5_MIDI", ".Rq5_midi.", "..Rq5_midi", ".", "..", "..."})
    {
        SCOPED_TRACE(typed);
        alerts.errors.clear();
        saveChoices = {home + "/" + typed};
        SendValueChanged(CCID_SAVE, 0, 0.0f);
        EXPECT_EQ(alerts.errors, std::vector<std::string>{"This file has no name before \".Rq5_midi\", so Load would "
                                                          "not list it.\n\nPlease type a name for the file."});
        EXPECT_TRUE(alerts.asked.empty());
    }
    EXPECT_EQ(NamesIn(home), before);
}

TEST_F(EditorProcessHostTest, SavingAConfigurationUnderTheProposedNameWritesItWithTheExtension)
{
    Plug("RQ5-0001");
    OpenConnected();
    SendValueChanged(CCID_VIEW_SELECTOR, 1, 0.0f);
    saveChoices = {home + "/Rq5_midi"};
    SendValueChanged(CCID_SAVE, 0, 0.0f);

    EXPECT_EQ(proposedNames, std::vector<std::string>{"Rq5_midi"});
    EXPECT_EQ(std::filesystem::file_size(home + "/Rq5_midi.Rq5_midi"), 112u);
    EXPECT_FALSE(std::filesystem::exists(home + "/Rq5_midi"));
}
