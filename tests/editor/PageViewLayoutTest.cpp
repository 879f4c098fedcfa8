/*
 * Checks where the page places its controls. Each control's rectangle is compared, relative to its
 * parent, against a table, and its groupMask is checked as well. ColumnCases, RowCases and
 * SettingsCases each build LayoutCase entries that hold a lookup, which runs against the page only
 * inside the test loop. The loop gathers them for a sample of columns and rows, finds each object,
 * converts the object's absolute rectangle into its parent's frame, and compares. Two further
 * tests check the last zone row's absolute position and ids, and which controls are owned by the
 * editor, by the page or by nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "editor/CCNoteRangeCtrl.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/controls/CCTextCtrl.h"

namespace
{
using PageViewLayoutTest = ViewsEditorFixture;

// One expected placement. find may return null, which the test loop catches with an ASSERT that
// names what. A groupMask left at 0 expects the object to carry a zero mask.
struct LayoutCase
{
    std::string what;
    std::function<CCPageObject*(CBackPage&)> find;
    CCRect expected; // relative to the parent
    u16 groupMask = 0;
};

CCPageObject* ById(CBackPage& page, u32 id) { return page.FindChild(id, true); }

// Returns the text field linked to a CControl. It returns null when the object is null or not a
// CControl, because dynamic_cast of either gives null.
CCPageObject* Field(CCPageObject* control)
{
    auto* c = dynamic_cast<CControl*>(control);
    return c != nullptr ? c->linkedTextCtrl : nullptr;
}

// The index is bounds-checked, so a missing group, a group of another type or a short group yields
// null, and the loop reports the case name instead of crashing.
CCPageObject* Item(CCPageObject* group, size_t i)
{
    auto* radio = dynamic_cast<CCRadioButton*>(group);
    return radio != nullptr && i < radio->buttons.size() ? radio->buttons[i] : nullptr;
}

// The columns are 110 apart: column k shifts every x by 110 * k. For example, column 3's
// instrument spans 141 + 330 = 471 to 240 + 330 = 570.
std::vector<LayoutCase> ColumnCases(u32 k)
{
    const i32 x = 110 * static_cast<i32>(k);
    const std::string col = "column " + std::to_string(k) + " ";
    return {
        {col + "instrument", [k](CBackPage& p) { return ById(p, PARAM_INSTRUMENT + k); }, {x + 141, 46, x + 240, 61}},
        {col + "choice", [k](CBackPage& p) { return ById(p, PARAM_CONFIG_CHOICE + k); }, {x + 140, 77, x + 224, 98}},
        {col + "choice item 0", [k](CBackPage& p) { return Item(ById(p, PARAM_CONFIG_CHOICE + k), 0); }, {0, 0, 20, 21}},
        {col + "choice item 1", [k](CBackPage& p) { return Item(ById(p, PARAM_CONFIG_CHOICE + k), 1); }, {21, 0, 41, 21}},
        {col + "choice item 2", [k](CBackPage& p) { return Item(ById(p, PARAM_CONFIG_CHOICE + k), 2); }, {42, 0, 62, 21}},
        {col + "choice item 3", [k](CBackPage& p) { return Item(ById(p, PARAM_CONFIG_CHOICE + k), 3); }, {63, 0, 83, 21}},
        {col + "option", [k](CBackPage& p) { return ById(p, PARAM_CONFIG_OPTION + k); }, {x + 140, 108, x + 157, 130}},
        {col + "cc enable", [k](CBackPage& p) { return ById(p, PARAM_CC_ENABLE + k); }, {x + 140, 139, x + 157, 161}},
        {col + "cc number", [k](CBackPage& p) { return ById(p, PARAM_CC_NUMBER + k); }, {x + 158, 139, x + 240, 155}},
        {col + "program", [k](CBackPage& p) { return ById(p, PARAM_PROGRAM_CHANGE + k); }, {x + 140, 170, x + 172, 204}},
        {col + "program field", [k](CBackPage& p) { return Field(ById(p, PARAM_PROGRAM_CHANGE + k)); },
         {x + 174, 177, x + 196, 191}},
        {col + "velocity", [k](CBackPage& p) { return ById(p, PARAM_VELOCITY_FILTER + k); },
         {x + 140, 201, x + 172, 235}},
        {col + "velocity field", [k](CBackPage& p) { return Field(ById(p, PARAM_VELOCITY_FILTER + k)); },
         {x + 174, 208, x + 196, 222}},
        {col + "curve A field", [k](CBackPage& p) { return Field(p.curveAKnobs[k]); }, {x + 174, 239, x + 240, 253}},
        {col + "curve A menu", [k](CBackPage& p) { return p.curveAMenus[k]; }, {x + 174, 239, x + 240, 253}},
        {col + "curve A knob", [k](CBackPage& p) { return p.curveAKnobs[k]; }, {x + 140, 232, x + 172, 266}},
        {col + "curve B field", [k](CBackPage& p) { return Field(p.curveBKnobs[k]); }, {x + 174, 270, x + 240, 284}},
        {col + "curve B menu", [k](CBackPage& p) { return p.curveBMenus[k]; }, {x + 174, 270, x + 240, 284}},
        {col + "curve B knob", [k](CBackPage& p) { return p.curveBKnobs[k]; }, {x + 140, 263, x + 172, 297}},
    };
}

// The rows are 56 apart: only the panel and the strip, which sit in the configuration's frame,
// shift by 56 * r. Controls inside a row are relative to the row's panel, so they keep the same
// rectangles on every row.
std::vector<LayoutCase> RowCases(u32 c, u32 r)
{
    const u32 base = ZoneParameterIndex(c, r, 0);
    const i32 y = 56 * static_cast<i32>(r);
    const std::string row = "config " + std::to_string(c) + " row " + std::to_string(r) + " ";
    // Each finder captures base and offset by value, so it stays valid after RowCases returns.
    auto id = [base](u32 offset) { return [base, offset](CBackPage& p) { return ById(p, base + offset); }; };
    // Picks the low or the high field of the note range control, or null when the id finds
    // something that is not a CCNoteRangeCtrl.
    auto range = [base](u32 offset, bool low) {
        return [base, offset, low](CBackPage& p) -> CCPageObject* {
            auto* ctrl = dynamic_cast<CCNoteRangeCtrl*>(ById(p, base + offset));
            return ctrl == nullptr ? nullptr : low ? ctrl->lowField : ctrl->highField;
        };
    };
    return {
        {row + "panel", [c, r](CBackPage& p) { return p.zoneRowPanels[6 * c + r]; }, {42, 17 + y, 589, 72 + y}},
        {row + "strip", [base](CBackPage& p) { return ById(p, base)->parent; }, {14, 17 + y, 38, 72 + y}},
        {row + "switch", id(ZONE_ENABLE), {4, 18, 21, 40}},
        {row + "note range", id(ZONE_NOTE_RANGE), {2, 17, 132, 49}},
        {row + "low field", range(ZONE_NOTE_RANGE, true), {2, 35, 30, 49}},
        {row + "high field", range(ZONE_NOTE_RANGE, false), {104, 35, 132, 49}},
        {row + "option 2", id(ZONE_OPTION_2), {140, 18, 157, 40}},
        {row + "mode", id(ZONE_MODE), {164, 8, 217, 32}},
        {row + "mode item 0", [base](CBackPage& p) { return Item(ById(p, base + ZONE_MODE), 0); }, {0, 0, 53, 11}},
        {row + "mode item 1", [base](CBackPage& p) { return Item(ById(p, base + ZONE_MODE), 1); }, {0, 13, 53, 24}},
        {row + "option 5", id(ZONE_OPTION_5), {164, 39, 217, 50}},
        {row + "pitch bend", id(ZONE_PITCH_BEND_RANGE), {232, 6, 264, 40}},
        {row + "pitch bend field", [base](CBackPage& p) { return Field(ById(p, base + ZONE_PITCH_BEND_RANGE)); },
         {232, 36, 260, 50}},
        {row + "scale enable", id(ZONE_SCALE_ENABLE), {220, 8, 262, 19}},
        {row + "option 9", id(ZONE_OPTION_9), {220, 21, 262, 32}},
        {row + "key", id(ZONE_KEY), {234, 36, 262, 50}},
        {row + "scale", id(ZONE_SCALE), {164, 36, 230, 50}},
        {row + "transpose", id(ZONE_TRANSPOSE), {272, 6, 304, 40}},
        {row + "transpose field", [base](CBackPage& p) { return Field(ById(p, base + ZONE_TRANSPOSE)); },
         {272, 36, 300, 50}},
        {row + "range 2 enable", id(ZONE_NOTE_RANGE_2_ENABLE), {308, 18, 325, 40}},
        {row + "range 2", id(ZONE_NOTE_RANGE_2), {332, 17, 462, 49}},
        {row + "range 2 low field", range(ZONE_NOTE_RANGE_2, true), {332, 35, 360, 49}},
        {row + "range 2 high field", range(ZONE_NOTE_RANGE_2, false), {434, 35, 462, 49}},
        {row + "note delay", id(ZONE_NOTE_DELAY), {476, 22, 504, 36}},
        {row + "option 15", id(ZONE_OPTION_15), {476, 8, 504, 20}},
        {row + "channel", id(ZONE_CHANNEL), {514, 22, 542, 36}},
    };
}

// The settings panel's mask 32 is bit 5, the settings view's bit. The hold controls (mask 1) and
// the sustain controls (mask 2) share rectangles and are told apart only by their group mask.
std::vector<LayoutCase> SettingsCases()
{
    auto id = [](u32 n) { return [n](CBackPage& p) { return ById(p, n); }; };
    return {
        {"settings panel", [](CBackPage& p) { return p.settingsPanel; }, {21, 39, 622, 409}, 32},
        {"device name", id(PARAM_DEVICE_NAME), {172, 25, 271, 40}},
        {"erase", id(CCID_ERASE), {172, 50, 212, 66}},
        {"firmware update", id(CCID_FIRMWARE_UPDATE), {172, 76, 212, 92}},
        {"knob drag mode", id(CCPREF_POT_CONTROL), {172, 102, 200, 124}},
        {"note display", id(CCPREF_DISPLAY_NOTES), {172, 131, 189, 153}},
        {"latency test", id(PARAM_LATENCY_TEST), {172, 158, 209, 180}},
        {"firmware version", [](CBackPage& p) { return p.firmwareVersionText; }, {172, 252, 271, 268}},
        {"second version", [](CBackPage& p) { return p.secondVersionText; }, {172, 278, 271, 294}},
        {"editor version", [](CBackPage& p) { return p.editorVersionText; }, {172, 304, 271, 320}},
        {"unique id", [](CBackPage& p) { return p.uniqueIdText; }, {108, 334, 328, 350}},
        {"global volume", id(PARAM_GLOBAL_VOLUME), {470, 29, 590, 55}},
        {"global option 1", id(PARAM_GLOBAL_OPTION_1), {410, 34, 463, 50}},
        {"global option 0", id(PARAM_GLOBAL_OPTION_0), {470, 55, 487, 77}},
        {"controller message", id(PARAM_CONTROLLER_MESSAGE), {470, 80, 569, 96}},
        {"global option 2", id(PARAM_GLOBAL_OPTION_2), {470, 103, 507, 125}},
        {"pedal view", id(CCID_PEDAL_VIEW), {327, 128, 367, 144}},
        {"hold channel", id(PARAM_HOLD_CHANNEL), {470, 128, 510, 144}, 1},
        {"hold controller", id(PARAM_HOLD_CC), {470, 152, 569, 168}, 1},
        {"hold enable", id(PARAM_HOLD_ENABLE), {470, 175, 487, 197}, 1},
        {"sus channel", id(PARAM_SUS_CHANNEL), {470, 128, 510, 144}, 2},
        {"sus controller", id(PARAM_SUS_CC), {470, 152, 569, 168}, 2},
        {"sus enable", id(PARAM_SUS_ENABLE), {470, 175, 487, 197}, 2},
    };
}

TEST_F(PageViewLayoutTest, EveryControlOfTheViewsLiesAtItsPlace)
{
    std::vector<LayoutCase> cases;
    // The first and the last column, together with rows spread over the configurations, stand for
    // the rest.
    for (u32 k : {0u, 3u})
        for (LayoutCase& c : ColumnCases(k))
            cases.push_back(c);
    for (auto [c, r] : {std::pair<u32, u32>{0, 0}, {1, 2}, {3, 5}})
        for (LayoutCase& l : RowCases(c, r))
            cases.push_back(l);
    for (LayoutCase& c : SettingsCases())
        cases.push_back(c);

    for (const LayoutCase& c : cases)
    {
        CCPageObject* object = c.find(*page);
        ASSERT_NE(object, nullptr) << c.what;
        ASSERT_NE(object->parent, nullptr) << c.what;
        // Rectangles are stored absolute, so the parent's top-left corner is subtracted. For
        // example, row 5's panel at (63, 356) under a parent at (21, 59) becomes (42, 297), which
        // is 17 + 56 * 5.
        CCRect relative = object->rect;
        relative.Offset(-object->parent->rect.left, -object->parent->rect.top);
        EXPECT_EQ(relative, c.expected) << c.what;
        EXPECT_EQ(object->groupMask, c.groupMask) << c.what;
    }
}

TEST_F(PageViewLayoutTest, RowFiveOfConfigurationDUsesTheLastZoneIds)
{
    // Index 23 is 6 * 3 + 5: configuration D, row 5. Its absolute rectangle is the relative one
    // from RowCases shifted by the parent's corner (21, 59).
    CCPanel* row = page->zoneRowPanels[23];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rect, (CCRect{21 + 42, 20 + 39 + 297, 21 + 589, 20 + 39 + 352}));
    // Mask 16 is bit 4, the bit of view 4, which shows configuration D.
    EXPECT_EQ(row->parent->groupMask, 16);
    // Ids 424 to 438 are found directly in the row panel, while id 423 sits one panel further down
    // in a panel whose parent is the row's own parent.
    for (u32 id = 424; id <= 438; ++id)
        EXPECT_NE(row->FindChild(id, false), nullptr) << id;
    EXPECT_EQ(row->parent->FindChild(423, true)->parent->parent, row->parent);
    for (CCPanel* panel : page->zoneRowPanels)
        EXPECT_NE(panel, nullptr);
}

TEST_F(PageViewLayoutTest, ControlsAreOwnedByTheEditorExceptThePageOwnedAndThePassiveOnes)
{
    // Owners fall into three kinds: the editor, the page, or null for controls that nothing owns.
    EXPECT_EQ(Find(PARAM_INSTRUMENT)->owner, editor.get());
    EXPECT_EQ(Find(ZoneParameterIndex(2, 3, ZONE_KEY))->owner, editor.get());
    EXPECT_EQ(Find(ZoneParameterIndex(2, 3, ZONE_NOTE_RANGE_2_ENABLE))->owner, page);
    EXPECT_EQ(Find(PARAM_GLOBAL_VOLUME)->owner, page);
    EXPECT_EQ(Find(ZoneParameterIndex(2, 3, ZONE_NOTE_RANGE))->owner, nullptr);
    EXPECT_EQ(Find(ZoneParameterIndex(2, 3, ZONE_NOTE_DELAY))->owner, nullptr);
    EXPECT_EQ(Find(PARAM_DEVICE_NAME)->owner, nullptr);
    EXPECT_EQ(Find(PARAM_SUS_ENABLE)->owner, editor.get());
}
}
