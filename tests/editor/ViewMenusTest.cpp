/*
 * Checks the menus the views build: controller number, controller message, scale and curve menus.
 * Each is checked first as an item tree, then through clicks answered from the fixture's popups
 * queue. Flatten walks a CCMenuSelectorEx tree depth first into leaf values and labels plus
 * submenu labels. CountPopupItems counts the leaves of a popup actually shown. CurveWrites counts
 * the emulator's config writes of one curve command for one configuration. The curve tests also
 * cover the knob each menu is paired with and what both show before the first device read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "device/ScaleTable.h"
#include "editor/ControllerNames.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPopupMenu.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCTextCtrl.h"

namespace
{
using ViewMenusTest = ViewsEditorFixture;

// A leaf of a menu tree: its value and its label.
struct Entry
{
    u32 value;
    std::string label;
};

// The items of a menu tree in order, with the labels of the submenus that hold them.
void Flatten(const std::vector<CCMenuItem>& items, std::vector<Entry>& out, std::vector<std::string>& submenus)
{
    for (const CCMenuItem& item : items)
    {
        // A submenu records its label, then adds its leaves in place, so out keeps the tree's
        // depth-first order.
        if (item.submenu)
        {
            submenus.push_back(item.label);
            Flatten(item.submenu->items, out, submenus);
        }
        else
        {
            out.push_back({item.value, item.label});
        }
    }
}

size_t CountPopupItems(const std::vector<CCPopupMenu::Entry>& entries)
{
    // A submenu entry counts its leaves recursively; any other entry counts as one.
    size_t n = 0;
    for (const CCPopupMenu::Entry& e : entries)
        n += e.kind == CCPopupMenu::Entry::Kind::submenu ? CountPopupItems(e.submenu) : 1;
    return n;
}

TEST_F(ViewMenusTest, TheControllerMenuOffers128NamedControllers)
{
    // The first controller menu, the one three ids later, and the hold and sustain controller
    // menus must all carry the same tree.
    for (u32 id : {PARAM_CC_NUMBER, PARAM_CC_NUMBER + 3, PARAM_HOLD_CC, PARAM_SUS_CC})
    {
        auto* menu = Find<CCMenuSelectorEx>(id);
        ASSERT_NE(menu, nullptr) << id;
        std::vector<Entry> entries;
        std::vector<std::string> submenus;
        Flatten(menu->items, entries, submenus);
        EXPECT_EQ(submenus, (std::vector<std::string>{"14-bit controllers (Coarse)", "14-bit controllers (Fine)",
                                                      "7-bit controllers (64 - 95)", "7-bit controllers (96 - 127)"}));
        // The four submenus together hold 128 leaves with values 0 to 127 in order, so a leaf's
        // position is its controller number.
        ASSERT_EQ(entries.size(), 128u) << id;
        for (u32 n = 0; n < 128; ++n)
            EXPECT_EQ(entries[n].value, n);
        EXPECT_EQ(entries[0].label, "0:Bank Sel");
        EXPECT_EQ(entries[3].label, "3:(undefined)");
        EXPECT_EQ(entries[7].label, "7:Volume");
        EXPECT_EQ(entries[39].label, "39:Volume");
        EXPECT_EQ(entries[64].label, "64:Sustain Pedal");
        EXPECT_EQ(entries[85].label, "85:(undefined)");
        EXPECT_EQ(entries[95].label, "95:Phaser Level");
        EXPECT_EQ(entries[101].label, "101:RPN (coarse)");
        EXPECT_EQ(entries[127].label, "127:Poly Mode");
    }
}

TEST_F(ViewMenusTest, TheControllerMessageMenuOffers160Messages)
{
    auto* menu = Find<CCMenuSelectorEx>(PARAM_CONTROLLER_MESSAGE);
    std::vector<Entry> entries;
    std::vector<std::string> submenus;
    Flatten(menu->items, entries, submenus);
    EXPECT_EQ(submenus, (std::vector<std::string>{"7-bit message (0 - 31)", "7-bit message (32 - 63)",
                                                  "7-bit message (64 - 95)", "7-bit message (96 - 127)",
                                                  "14-bit message"}));
    // 160 messages: 128 seven-bit ones, then 32 fourteen-bit ones, where value 128 + n is the
    // fourteen-bit message of controller n, as 135 gives "(14b) 7".
    ASSERT_EQ(entries.size(), 160u);
    for (u32 n = 0; n < 160; ++n)
    {
        EXPECT_EQ(entries[n].value, n);
        // Every label must equal ControllerMessageLabel of its value, so the menu and that
        // function stay in step.
        EXPECT_EQ(entries[n].label, ControllerMessageLabel(n));
    }
    EXPECT_EQ(entries[7].label, "(7b) 7:Volume");
    EXPECT_EQ(entries[3].label, "(7b) 3:(undefined)");
    EXPECT_EQ(entries[40].label, "(7b) 40:Balance");
    EXPECT_EQ(entries[66].label, "(7b) 66:Sustenuto Pedal");
    EXPECT_EQ(entries[120].label, "(7b) 120:All Snd Off");
    EXPECT_EQ(entries[135].label, "(14b) 7:Volume");
    EXPECT_EQ(entries[159].label, "(14b) 31:(undefined)");
}

TEST_F(ViewMenusTest, TheControllerMenuPopsUpAllItsEntriesAndTakesAnUndefinedOne)
{
    Connect();
    // Enables controller 1 in the table and has the page pass that on to its controls before the
    // click.
    Table().SetValue(PARAM_CC_ENABLE + 1, 1.0f);
    page->UpdateControllerEnables();
    auto* menu = Find<CCMenuSelectorEx>(PARAM_CC_NUMBER + 1);
    // popups.results holds the one-based item to pick, so 86 picks value 85.
    popups.results = {86}; // 85:(undefined)
    ASSERT_TRUE(ClickAt(*editor, menu->rect));
    ASSERT_EQ(popups.menus.size(), 1u);
    // The popup shows all 128 leaves, undefined controllers included.
    EXPECT_EQ(CountPopupItems(popups.menus[0].entries), 128u);
    EXPECT_EQ(menu->value, 85);
    char text[64];
    menu->GetText(text, sizeof text);
    EXPECT_STREQ(text, "85:(undefined)");
    // The table receives the controller number itself, 85.0, not a normalised value.
    EXPECT_FLOAT_EQ(Table().GetValue(PARAM_CC_NUMBER + 1), 85.0f);
}

TEST_F(ViewMenusTest, TheScaleMenuGroupsTheScaleTable)
{
    // The scale menu of row 1 of configuration 1.
    auto* menu = Find<CCMenuSelectorEx>(ZoneParameterIndex(1, 1, ZONE_SCALE));
    std::vector<Entry> entries;
    std::vector<std::string> submenus;
    Flatten(menu->items, entries, submenus);
    EXPECT_EQ(submenus, (std::vector<std::string>{"Major", "Minor", "Bebop", "Modes"}));
    // Leaves follow ScaleTable in order, so a menu value is a ScaleTable index.
    ASSERT_EQ(entries.size(), SCALE_TABLE_SIZE);
    for (u32 i = 0; i < SCALE_TABLE_SIZE; ++i)
    {
        EXPECT_EQ(entries[i].value, i);
        EXPECT_EQ(entries[i].label, ScaleTable[i].name);
    }
}

TEST_F(ViewMenusTest, TheCurveMenusListTheThirteenCurves)
{
    for (CCMenuSelector* menu : {page->curveAMenus[0], page->curveBMenus[3]})
    {
        // The A menu of configuration 0 and the B menu of configuration 3 each list kCurveCount
        // names, with max one less at 12.
        ASSERT_EQ(menu->items.size(), kCurveCount);
        EXPECT_EQ(menu->items[0], "Compressor 6");
        EXPECT_EQ(menu->items[6], "Linear");
        EXPECT_EQ(menu->items[12], "Expander 6");
        EXPECT_EQ(menu->max, 12);
        EXPECT_EQ(menu->drawContent, 0);
    }
    // The knob, added after the menu of the same id, holds the binding.
    EXPECT_EQ(page->curveAKnobs[2]->boundProcess, editor->process);
    EXPECT_EQ(page->curveAMenus[2]->boundProcess, nullptr);
}

// Counts config writes of one curve command whose first index is the given configuration.
size_t CurveWrites(const Rq5Emulator& device, u32 command, u8 config)
{
    size_t n = 0;
    for (const auto& r : device.Requests())
        if (r.direction == HID_DIR_WRITE && r.type == HID_TYPE_CONFIG && r.command == command && r.index[0] == config)
            ++n;
    return n;
}

TEST_F(ViewMenusTest, ACurvePickedFromItsMenuIsWrittenOnceAndThenNothingMore)
{
    auto device = Connect();
    device->ClearLog();
    CCMenuSelector* menu = page->curveAMenus[1];
    ASSERT_EQ(menu->value, page->curveAKnobs[1]->value);
    // The pick must differ from the value read so that a write is expected: 9 when the menu shows
    // 2, else 2.
    const i32 pick = menu->value == 2 ? 9 : 2;
    // Popup results are one-based, so item pick + 1.
    popups.results = {pick + 1};
    ASSERT_TRUE(ClickAt(*editor, menu->rect));
    EXPECT_EQ(page->curveAKnobs[1]->value, pick);
    EXPECT_EQ(menu->value, pick);
    // The table value is the curve over 12, so pick 2 gives about 0.167, while the table's byte
    // holds the pick itself.
    EXPECT_FLOAT_EQ(Table().GetValue(PARAM_CURVE_A + 1), static_cast<f32>(pick) / 12.0f);
    EXPECT_EQ(CurveWrites(*device, HID_CFG_CURVE_A, 1), 1u);
    EXPECT_EQ(Table().GetByte(PARAM_CURVE_A + 1), pick);
    char text[32] = {};
    page->curveAKnobs[1]->linkedTextCtrl->GetText(text, sizeof text);
    EXPECT_STRNE(text, "");

    // Three seconds of polling must add no further write of curve A and none of curve B for this
    // configuration.
    Advance(3000);
    EXPECT_EQ(CurveWrites(*device, HID_CFG_CURVE_A, 1), 1u);
    EXPECT_EQ(CurveWrites(*device, HID_CFG_CURVE_B, 1), 0u);
}

TEST_F(ViewMenusTest, CurveKnobsStartOutsideTheirRangeUntilTheFirstRead)
{
    for (u32 k = 0; k < 4; ++k)
    {
        // -100 lies outside 0..12, so an unread knob cannot look like a real curve.
        EXPECT_EQ(page->curveAKnobs[k]->value, -100);
        EXPECT_EQ(page->curveBKnobs[k]->value, -100);
    }
    Connect();
    EXPECT_GE(page->curveAKnobs[0]->value, 0);
    EXPECT_LE(page->curveAKnobs[0]->value, 12);
}
TEST_F(ViewMenusTest, CurveFieldsStayEmptyUntilTheFirstReadNamesTheirCurves)
{
    const auto fieldText = [](CCPotControl* knob) {
        // The buffer starts as "stale", so an empty result proves GetText wrote to it.
        char text[32] = "stale";
        knob->linkedTextCtrl->GetText(text, sizeof text);
        return std::string(text);
    };
    for (u32 k = 0; k < 4; ++k)
    {
        EXPECT_EQ(fieldText(page->curveAKnobs[k]), "") << k;
        EXPECT_EQ(fieldText(page->curveBKnobs[k]), "") << k;
    }
    auto device = Plug("RQ5-0001");
    // Curve B of configuration 3 is stored as 6 - 9 cast to u8, that is 253, and its field must
    // show "Expand  3" with two spaces.
    device->Settings().config[3][HID_CFG_CURVE_B] = static_cast<u8>(6 - 9);
    Advance(1500);
    EXPECT_EQ(fieldText(page->curveAKnobs[0]), "Linear");
    EXPECT_EQ(fieldText(page->curveBKnobs[3]), "Expand  3");
}
}
