#include <gtest/gtest.h>

#include "tests/editor/support/EditorFixture.h"

namespace
{
using EditorProcessHostTest = EditorFixture;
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
