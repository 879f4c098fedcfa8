/*
 * Drives the editor's commands through clicks and value-change messages, with and without an
 * emulated device. The tests cover the header buttons, the view selector and the save label and
 * target it sets, and save and load with an out-of-range view. They also cover the web link, ids
 * that are consumed with no effect, messages that pass on into the tree, and parameters that
 * follow their controls without any write.
 */
#include <gtest/gtest.h>

#include "Rq5Settings.h"
#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/services/CCPreferenceManager.h"

namespace
{
using EditorCommandsTest = EditorFixture;

// The centre of item i of a radio group whose items lie side by side.
CCPoint ItemCentre(const CCRadioButton& group, size_t i)
{
    // at() throws for an index past the group's buttons, which fails the test instead of reading
    // out of range.
    const CCRect& r = group.buttons.at(i)->rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
}

TEST_F(EditorCommandsTest, TheHeaderButtonsWorkWhileNoDeviceIsConnected)
{
    OpenEditor();
    ASSERT_FALSE(Process().connected);
    Click(CentreOf(CCID_QUIT));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(minimises, 0);
    Click(CentreOf(CCID_MINIMISE));
    EXPECT_EQ(minimises, 1);
    Click(CentreOf(CCPREF_TOPMOST));
    Click(CentreOf(CCPREF_TOPMOST));
    // alwaysOnTop starts with one false, and each click on the topmost preference appends its new
    // state, so two clicks give {false, true, false}.
    EXPECT_EQ(alwaysOnTop, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(quits, 1);
}

TEST_F(EditorCommandsTest, TheViewSelectorShowsOneViewAndNamesWhatSaveWillWrite)
{
    OpenEditor();
    Plug("RQ5-0001");
    Advance(1250);
    auto* selector = dynamic_cast<CCRadioButton*>(editor->FindChild(CCID_VIEW_SELECTOR, true));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->buttons.size(), 6u);
    const char* labels[6] = {"Save All",           "Save midi config A", "Save midi config B",
                             "Save midi config C", "Save midi config D", "Save All"};
    // The order is mixed so that each click changes the view. For i = 3, the label is "Save midi
    // config C" and the selected groups are 1 << 3 = 8.
    for (size_t i : {3u, 5u, 1u, 4u, 2u, 0u})
    {
        Click(ItemCentre(*selector, i));
        EXPECT_EQ(selector->value, static_cast<i32>(i));
        EXPECT_EQ(Page().saveTarget, i);
        EXPECT_EQ(Page().saveLabel->text, labels[i]);
        EXPECT_EQ(Page().contentPanel->selectedGroups, 1 << i);
    }
}

TEST_F(EditorCommandsTest, AViewValueOutsideTheSixKeepsTheLabelAndSelectsNoSave)
{
    OpenEditor();
    SendValueChanged(CCID_VIEW_SELECTOR, 2, 0.4f);
    // Value 6 sets saveTarget to 6 but leaves the label from the earlier value 2. With that
    // target, neither save nor load opens a chooser.
    SendValueChanged(CCID_VIEW_SELECTOR, 6, 1.0f);
    EXPECT_EQ(Page().saveTarget, 6u);
    EXPECT_EQ(Page().saveLabel->text, "Save midi config B");
    SendValueChanged(CCID_SAVE, 1, 1.0f);
    SendValueChanged(CCID_LOAD, 1, 1.0f);
    EXPECT_TRUE(openPatterns.empty());
    EXPECT_TRUE(savePatterns.empty());
}

TEST_F(EditorCommandsTest, TheWebLinkOpensTheMakersSiteOnRelease)
{
    OpenEditor();
    Plug("RQ5-0001");
    Advance(1250);
    const CCPoint link = CentreOf(CCID_WEB_LINK);
    Mouse(CCMSG_MOUSE_DOWN, link);
    // Pressing alone opens nothing; the link opens only on release.
    EXPECT_TRUE(OpenedUrls().empty());
    Mouse(CCMSG_MOUSE_UP, link);
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{rq5settings::kMakerWebAddress});
}

TEST_F(EditorCommandsTest, IdsWithoutACommandAreConsumedAndDoNothing)
{
    OpenEditor();
    const std::string storeBefore = Page().saveLabel->text;
    for (u32 id : {440u, 441u, 442u, 443u, 447u, 448u, 450u, 451u, 453u, 454u, 462u, 1000u, CCID_NONE})
    {
        // True means the editor consumed the id, even though nothing below changes.
        EXPECT_TRUE(SendValueChanged(id, 1, 1.0f)) << id;
        EXPECT_TRUE(SendValueChanged(id, 0, 0.0f)) << id;
    }
    EXPECT_EQ(quits + minimises, 0);
    EXPECT_EQ(alwaysOnTop, std::vector<bool>{false});
    EXPECT_TRUE(OpenedUrls().empty());
    EXPECT_TRUE(alerts.asked.empty());
    EXPECT_EQ(Page().saveLabel->text, storeBefore);
}

TEST_F(EditorCommandsTest, OtherMessagesGoOnIntoTheTree)
{
    OpenEditor();
    CCMsg none;
    EXPECT_FALSE(editor->OnMessage(nullptr));
    CCMsg timer(CCMSG_TIMER, 8192u);
    // A timer, a preference change and a null message all return false, so they go on into the
    // tree. Only the value change returns true here.
    EXPECT_FALSE(editor->OnMessage(&timer));
    CCMsg pref(CCMSG_PREF_CHANGED, 445u);
    EXPECT_FALSE(editor->OnMessage(&pref));
    CCMsg changed(CCMSG_VALUE_CHANGED, 442u);
    EXPECT_TRUE(editor->OnMessage(&changed));
}

TEST_F(EditorCommandsTest, WithoutADeviceEveryParameterFollowsItsControlAndNothingIsWritten)
{
    OpenEditor();
    // There is no Advance after plugging, so the process is still unconnected while the parameters
    // change.
    auto device = Plug("RQ5-0001");
    PARAMETER_TABLE* table = Process().GetParameterTable();
    ASSERT_NE(table, nullptr);
    for (u32 id : {3u, 5u, 22u, 42u, 47u, 54u, ZoneParameterIndex(1, 2, ZONE_CHANNEL)})
    {
        SendValueChanged(id, 0, 1.0f);
        EXPECT_FLOAT_EQ(table->GetValue(id), 1.0f) << id;
    }
    SendValueChanged(PARAM_DEVICE_SELECT, 0, 0.0f);
    // Device selection without a connected device asks nothing and writes nothing.
    EXPECT_TRUE(alerts.asked.empty()) << "no consent is asked without a device";
    EXPECT_TRUE(device->Requests().empty());
    EXPECT_FALSE(Process().device.HasDevice());
}

TEST_F(EditorCommandsTest, IdsWithoutAParameterSetNothing)
{
    OpenEditor();
    PARAMETER_TABLE* table = Process().GetParameterTable();
    for (u32 id : {0u, 1u, 2u, CCID_PEDAL_VIEW, 439u})
    {
        EXPECT_TRUE(SendValueChanged(id, 1, 1.0f));
        // These ids are consumed by the editor, but the table has no entry for any of them.
        EXPECT_EQ(table->Get(id), nullptr);
    }
}
