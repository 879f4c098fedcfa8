/*
 * Checks that the page's enable and show rules respond both to mouse clicks and to reads from the
 * emulated device. The fixture adds two helpers: ClickOn clicks at a control's rectangle through
 * the editor, and ClickView clicks one button of the view selector. Each test connects first, with
 * Connect or with Plug and Advance, because the rules are checked on a connected editor. The rule
 * tests then read the controls' enabled and shown flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCRadioButton.h"

// The page's enable rules reached the way a user or the device reaches them:
// a click on a control the editor owns, or a full read of the device.
namespace
{
class PageRulesFromTheEditorTest : public ViewsEditorFixture
{
protected:
    // Records a failure and returns false when the lookup found nothing, so the caller's ASSERT
    // stops the test before it dereferences a null. Otherwise it returns what ClickAt reports for
    // the object's rectangle.
    bool ClickOn(CCPageObject* object)
    {
        EXPECT_NE(object, nullptr);
        return object != nullptr && ClickAt(*editor, object->rect);
    }

    // Selecting view v sets bit v of the content panel's selected groups; for example, view 2
    // gives 4. A failing ASSERT here returns only from this helper, not from the test.
    void ClickView(size_t view)
    {
        auto* selector = Find<CCRadioButton>(CCID_VIEW_SELECTOR);
        ASSERT_NE(selector, nullptr);
        ClickOn(selector->buttons.at(view));
        ASSERT_EQ(page->contentPanel->selectedGroups, 1 << view);
    }
};

// Pairs a configuration index with a row inside it, to feed ZoneParameterIndex.
struct Row
{
    u32 config;
    u32 row;
};

TEST_F(PageRulesFromTheEditorTest, ClicksOnARowsSwitchModeAndEnablesRunThatRowsRules)
{
    Connect();
    ASSERT_TRUE(editor->process->connected);
    // The first and last zone ids, and one in between.
    for (const Row& r : {Row{0, 0}, Row{1, 3}, Row{3, 5}})
    {
        // The zone's id at offset 0. Every control of the row is found at this base plus its ZONE_
        // offset.
        const u32 base = ZoneParameterIndex(r.config, r.row, 0);
        const std::string what = "config " + std::to_string(r.config) + " row " + std::to_string(r.row);
        // Configuration c is shown on view c + 1; for example, configuration 3 is on view 4.
        ClickView(r.config + 1);
        auto at = [&](u32 offset) { return Find<CControl>(base + offset); };
        ASSERT_FALSE(at(ZONE_OPTION_2)->enabled) << what << ": the device's row is off";

        // Turning the row on enables option 2 and the channel, but not the second note range,
        // which waits for its own switch.
        ASSERT_TRUE(ClickOn(at(ZONE_ENABLE))) << what;
        EXPECT_TRUE(at(ZONE_OPTION_2)->enabled) << what;
        EXPECT_TRUE(at(ZONE_CHANNEL)->enabled) << what;
        EXPECT_FALSE(at(ZONE_NOTE_RANGE_2)->enabled) << what;

        // Mode button 1 swaps the pitch bend control for the scale, and the key stays disabled
        // until the scale switch is on.
        auto* mode = dynamic_cast<CCRadioButton*>(at(ZONE_MODE));
        ASSERT_TRUE(ClickOn(mode->buttons.at(1))) << what;
        EXPECT_FALSE(at(ZONE_PITCH_BEND_RANGE)->shown) << what;
        EXPECT_TRUE(at(ZONE_SCALE)->shown) << what;
        EXPECT_FALSE(at(ZONE_KEY)->enabled) << what;

        ASSERT_TRUE(ClickOn(at(ZONE_SCALE_ENABLE))) << what;
        EXPECT_TRUE(at(ZONE_KEY)->enabled) << what;
        EXPECT_TRUE(at(ZONE_SCALE)->enabled) << what;

        ASSERT_TRUE(ClickOn(at(ZONE_NOTE_RANGE_2_ENABLE))) << what;
        EXPECT_TRUE(at(ZONE_NOTE_RANGE_2)->enabled) << what;

        // A second click on the row switch turns the row off again: its dependents go disabled,
        // but the switch itself stays enabled so the row can be turned back on.
        ASSERT_TRUE(ClickOn(at(ZONE_ENABLE))) << what;
        EXPECT_FALSE(at(ZONE_OPTION_2)->enabled) << what;
        EXPECT_FALSE(at(ZONE_KEY)->enabled) << what;
        EXPECT_TRUE(at(ZONE_ENABLE)->enabled) << what;
    }
}

TEST_F(PageRulesFromTheEditorTest, EachColumnsControllerSwitchEnablesOnlyItsControllerMenu)
{
    Connect();
    for (u32 k = 0; k < 4; ++k)
        ASSERT_FALSE(Find(PARAM_CC_NUMBER + k)->enabled) << k;
    for (u32 k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(ClickOn(Find(PARAM_CC_ENABLE + k))) << k;
        for (u32 other = 0; other < 4; ++other)
            EXPECT_EQ(Find(PARAM_CC_NUMBER + other)->enabled != 0, other == k) << k << " " << other;
        ASSERT_TRUE(ClickOn(Find(PARAM_CC_ENABLE + k))) << k;
        EXPECT_FALSE(Find(PARAM_CC_NUMBER + k)->enabled) << k;
    }
}

TEST_F(PageRulesFromTheEditorTest, AFullReadOfTheDeviceEnablesTheControllerMenusItHasSwitchedOn)
{
    // The settings are written before Advance so that the read done on connecting already finds
    // controllers 1 and 3 switched on.
    auto device = Plug("RQ5-0001");
    device->Settings().config[1][HID_CFG_CC_ENABLE] = 1;
    device->Settings().config[3][HID_CFG_CC_ENABLE] = 1;
    Advance(1500);
    ASSERT_TRUE(editor->process->connected);
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 0)->enabled);
    EXPECT_TRUE(Find(PARAM_CC_NUMBER + 1)->enabled);
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 2)->enabled);
    EXPECT_TRUE(Find(PARAM_CC_NUMBER + 3)->enabled);
    // The device changes and a full read (as after an erase) takes it up.
    device->Settings().config[1][HID_CFG_CC_ENABLE] = 0;
    device->Settings().config[2][HID_CFG_CC_ENABLE] = 1;
    // No Advance follows this call, so the new enables must already be in place when it returns.
    editor->process->ReadAllFromDevice();
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 1)->enabled);
    EXPECT_TRUE(Find(PARAM_CC_NUMBER + 2)->enabled);
    EXPECT_TRUE(Find(PARAM_CC_NUMBER + 3)->enabled);
}
}
