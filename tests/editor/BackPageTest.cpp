/*
 * Tests the back page against emulated devices. A connected refresh shows the firmware versions,
 * the unique id and the curve menus. A refresh with no device leaves them as they were. A curve
 * change moves the knob and the menu together and writes the device once. The pedal view picks one
 * settings group, and the page passes every value change on to the editor. AddStandIns fills the
 * page's text, curve-menu, curve-knob and settings-panel members with plain controls added to the
 * page, which the tests then read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/text/CCFontCache.h"

namespace
{
// The page, with stand-ins for the views' texts, curve controls and settings
// panel where the page's own Parts keep them.
class BackPageTest : public EditorFixture
{
protected:
    CCStaticTextCtrl* AddText(CCStaticTextCtrl*& member)
    {
        member = new CCStaticTextCtrl(CCID_PASSIVE, {0, 0, 60, 12}, CCGetDefaultFont(), 0, nullptr, 0);
        Page().AddChild(member);
        return member;
    }

    void AddStandIns()
    {
        CBackPage& page = Page();
        AddText(page.firmwareVersionText);
        AddText(page.secondVersionText);
        AddText(page.uniqueIdText);
        AddText(page.editorVersionText);
        const char* curves[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
        for (u32 k = 0; k < 4; ++k)
        {
            // Each curve menu gets 13 items named "0" to "12", so a menu value is also its item's
            // index.
            page.curveAMenus[k] = new CCMenuSelector(CCID_PASSIVE, {0, 0, 20, 10}, 0, 0, 0, page.editor, 0);
            page.curveAMenus[k]->SetItems(curves, 13);
            page.AddChild(page.curveAMenus[k]);
            page.curveBMenus[k] = new CCMenuSelector(CCID_PASSIVE, {0, 0, 20, 10}, 0, 0, 0, page.editor, 0);
            page.curveBMenus[k]->SetItems(curves, 13);
            page.AddChild(page.curveBMenus[k]);
        }
        // Only curve A knob 1 and curve B knob 2 are created, and they are the ones the
        // curve-change test moves.
        page.curveAKnobs[1] = new CCPotControl(PARAM_CURVE_A + 1, {0, 0, 32, 34}, 0, 12, 0, 0, 1, page.editor, 0, 0);
        page.AddChild(page.curveAKnobs[1]);
        page.curveBKnobs[2] = new CCPotControl(PARAM_CURVE_B + 2, {0, 0, 32, 34}, 0, 12, 0, 0, 1, page.editor, 0, 0);
        page.AddChild(page.curveBKnobs[2]);
        page.settingsPanel = new CCPanel({0, 0, 10, 10}, 0, 0, nullptr, 32);
        page.contentPanel->AddChild(page.settingsPanel);
        // The two child panels carry groups 1 and 2, so the selectedGroups bit picks which one is
        // visible.
        for (u16 g : {u16{1}, u16{2}})
            page.settingsPanel->AddChild(new CCPanel({0, 0, 5, 5}, 0, 0, nullptr, g));
    }
};
}

TEST_F(BackPageTest, TheRefreshShowsVersionsIdAndCurvesOfAConnectedDevice)
{
    auto device = Plug("RQ5-0001");
    // Each version triple is shown with its last number in two digits: {1, 2, 3} gives "1.2.03"
    // and {4, 0, 12} gives "4.0.12".
    device->SetVersion({1, 2, 3, 4, 0, 12});
    device->SetUniqueId({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x70, 0x81, 0x92, 0xA3, 0xFF});
    // Curves are stored as 6 minus the menu index, so storing 6 - 9 in configuration 2 must read
    // back as menu value 9.
    device->Settings().config[2][HID_CFG_CURVE_A] = 6 - 9;
    device->Settings().config[0][HID_CFG_CURVE_B] = 6 - 3;
    OpenEditor();
    AddStandIns();
    Advance(kFirstCheckMs);
    ASSERT_TRUE(Process().connected);

    CBackPage& page = Page();
    EXPECT_EQ(page.firmwareVersionText->text, "1.2.03");
    EXPECT_EQ(page.secondVersionText->text, "4.0.12");
    // The 12 id bytes give 24 uppercase hex digits in byte order.
    EXPECT_EQ(page.uniqueIdText->text, "001A2B3C4D5E6F708192A3FF");
    EXPECT_EQ(page.editorVersionText->text, "1.3.04");
    EXPECT_EQ(page.curveAMenus[2]->value, 9);
    EXPECT_EQ(page.curveBMenus[0]->value, 3);
}

TEST_F(BackPageTest, TheRefreshWithoutADeviceLeavesTextsAndCurveMenusAsTheyAre)
{
    OpenEditor();
    AddStandIns();
    CBackPage& page = Page();
    page.firmwareVersionText->SetText("9.9.99");
    page.curveAMenus[0]->SetValue(7, false, false, false);
    // The parameter table is changed too, to show that an unconnected refresh takes no value from
    // it.
    Process().GetParameterTable()->SetValue(PARAM_CURVE_A, 2.0f / 12.0f);
    page.UpdateFromProcess(&Process());
    EXPECT_EQ(page.firmwareVersionText->text, "9.9.99");
    EXPECT_EQ(page.curveAMenus[0]->value, 7);
}

TEST_F(BackPageTest, ACurveChangeMovesItsKnobAndMenuAndTheDeviceFollows)
{
    auto device = Plug("RQ5-0001");
    OpenEditor();
    AddStandIns();
    Advance(kFirstCheckMs);
    device->ClearLog();
    CBackPage& page = Page();

    // The curve menu reports index 4: its knob takes it, and the device gets it once.
    SendValueChanged(PARAM_CURVE_A + 1, 4, 4.0f / 12.0f);
    EXPECT_EQ(page.curveAKnobs[1]->value, 4);
    EXPECT_EQ(page.curveAMenus[1]->value, 4);
    ASSERT_EQ(device->Requests().size(), 1u);
    for (const auto& r : device->Requests())
    {
        // The index names configuration 1. The data is 6 - 4 = 2, the stored form of menu index 4.
        EXPECT_EQ(Key(r), (RequestKey{HID_DIR_WRITE, HID_TYPE_CONFIG, HID_CFG_CURVE_A, {1, 0, 0, 0}}));
        EXPECT_EQ(r.data[0], 2);
    }

    const i32 otherCurve = page.curveAMenus[2]->value;
    SendValueChanged(PARAM_CURVE_B + 2, 11, 11.0f / 12.0f);
    EXPECT_EQ(page.curveBKnobs[2]->value, 11);
    EXPECT_EQ(page.curveBMenus[2]->value, 11);
    // A curve B change in configuration 2 must leave curve A of the same configuration alone.
    EXPECT_EQ(page.curveAMenus[2]->value, otherCurve) << "the other curve stays";
}

TEST_F(BackPageTest, ThePedalViewShowsOneGroupOfTheSettingsPanel)
{
    OpenEditor();
    AddStandIns();
    CCPanel* settings = Page().settingsPanel;
    SendValueChanged(CCID_PEDAL_VIEW, 1, 1.0f);
    // View value 1 gives selectedGroups 1 << 1 = 2, which hides the group-1 panel and shows the
    // group-2 panel.
    EXPECT_EQ(settings->selectedGroups, 2);
    EXPECT_FALSE(settings->firstChild->visible);
    EXPECT_TRUE(settings->firstChild->nextSibling->visible);
    SendValueChanged(CCID_PEDAL_VIEW, 0, 0.0f);
    EXPECT_EQ(settings->selectedGroups, 1);
    EXPECT_TRUE(settings->firstChild->visible);
}

TEST_F(BackPageTest, ThePageLetsEveryValueChangeGoOnToTheEditor)
{
    OpenEditor();
    for (u32 id : {3u, 16u, 33u, 44u, 55u, 58u, 438u, 442u, 445u, 458u, 461u})
    {
        CCMsg msg(CCMSG_VALUE_CHANGED, id, 1, nullptr, 1.0f);
        // A false result means the page did not consume the change, so the editor still handles
        // it.
        EXPECT_FALSE(Page().HandleMessage(&msg)) << id;
    }
    EXPECT_FALSE(Page().HandleMessage(nullptr));
}
