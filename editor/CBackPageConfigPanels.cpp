/*
 * Builds the four configuration views, each a panel of zone rows whose control ids are parameter
 * indices, and keeps the rows' enabled and shown states in line with the parameter table.
 * CreateConfigPanel makes one panel per group mask and one row per zone. CreateZoneRow records
 * each row panel in zoneRowPanels, which UpdateZoneEnables later reads at 6 * config + row.
 * UpdateZoneModeEnables finds six controls by consecutive ids starting at the pitch-bend range, so
 * those parameter offsets must stay adjacent and in that order. SetNoteDisplay reaches every
 * note-range control on the page, whichever view it is in.
 */
#include "editor/CBackPage.h"

#include <cstring>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/ScaleTable.h"
#include "editor/CCEditor.h"
#include "editor/CCNoteRangeCtrl.h"
#include "editor/PageViewParts.h"
#include "toolkit/controls/CCButtonMode.h"
#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
constexpr CCRect kPanelRect{21, 39, 622, 409};
constexpr i32 kRowPitch = 56;
constexpr u32 kSwitchImageId = 136;
constexpr u32 kSmallWellId = 144;
constexpr u32 kScaleWellId = 213;
constexpr u32 kModeScaleImageId = 145;
constexpr u32 kModePitchBendImageId = 146;
constexpr u32 kOption5ImageId = 148;
constexpr u32 kOption15ImageId = 149;
constexpr u32 kOption9ImageId = 211;
constexpr u32 kScaleEnableImageId = 212;

const char* const kKeyNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
// The scale word carries the key in four bits. A device's 12 to 15 names no
// key: the menu holds it as read and shows no name, so the row's writes keep
// it, and choosing any key is a change that writes that key.
constexpr i32 kHighestKeyValue = 15;

// Turns a panel group mask into a configuration index, so 2, 4, 8 and 16 give 0 to 3. For m = 8
// the loop sees 8 >> 1 = 4 and 8 >> 2 = 2, both above 1, then stops at 8 >> 3 = 1 with c = 2.
// Masks above 16 stay at 3, and 0 or 1 give 0.
u32 ConfigOfMask(u16 m)
{
    u32 c = 0;
    while (c < 3 && (m >> (c + 1)) > 1)
        ++c;
    return c;
}

CCOnOffButton* AddToggle(CCPageObject* parent, u32 id, const CCRect& rect, u32 imageId, CCPageObject* owner)
{
    auto* button = new CCOnOffButton(id, rect, imageId, CCBUTTON_TOGGLE, 0, 0, owner, 0);
    parent->AddChild(button);
    return button;
}

CCOnOffButton* AddToggleAt(CCPageObject* parent, u32 id, const CCPoint& point, u32 imageId, CCPageObject* owner)
{
    auto* button = new CCOnOffButton(id, point, imageId, 2, CCBUTTON_TOGGLE, 0, 0, owner, 0);
    parent->AddChild(button);
    return button;
}

CCNoteRangeCtrl* AddNoteRange(CCPageObject* parent, u32 id, const CCRect& rect)
{
    auto* range = new CCNoteRangeCtrl(id, rect);
    parent->AddChild(range);
    range->CreateFields(rect);
    return range;
}

// Makes one submenu for each run of consecutive rows that share a group name, and gives each item
// its row's index in ScaleTable as its value. A group name that comes back after another group
// opens a second submenu of the same name.
void FillScaleMenu(CCMenuSelectorEx* menu)
{
    CCMenuSelectorEx* group = nullptr;
    const char* groupName = nullptr;
    for (u32 i = 0; i < SCALE_TABLE_SIZE; ++i)
    {
        const ScaleTableRow& row = ScaleTable[i];
        if (group == nullptr || std::strcmp(groupName, row.group) != 0)
        {
            group = menu->AddItem(row.group, 0, CCMENU_SUBMENU, nullptr);
            groupName = row.group;
        }
        group->AddItem(row.name, i, CCMENU_ITEM, nullptr);
    }
}

// Callback for FindDescendant that gathers each note-range control into the vector passed as
// found. It returns false for every object, so the search goes on past each match.
bool IsNoteRange(void* found, CCPageObject* object)
{
    if (auto* range = dynamic_cast<CCNoteRangeCtrl*>(object))
        static_cast<std::vector<CCNoteRangeCtrl*>*>(found)->push_back(range);
    return false;
}
}

// m is given to the panel as its group and, through ConfigOfMask in each row, picks the
// configuration whose parameters the rows bind.
void CBackPage::CreateConfigPanel(CCPageObject* contentPanel, u16 m)
{
    auto* panel = new CCPanel(kPanelRect, CBackPage::kConfigPanelImageId, 0, nullptr, m);
    contentPanel->AddChild(panel);
    for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
        CreateZoneRow(panel, m, r);
}

void CBackPage::CreateZoneRow(CCPageObject* configPanel, u16 m, u32 r)
{
    CCPageObject* owner = editor;
    // Every control id below is base plus a zone offset, so each control binds that row's
    // parameter and FindChild can find it again. Rows sit 56 pixels apart: r = 2 gives y = 112 and
    // a row spanning 129 to 184.
    const u32 c = ConfigOfMask(m);
    const u32 base = ZoneParameterIndex(c, r, 0);
    const i32 y = kRowPitch * static_cast<i32>(r);

    // Outside the row panel, so the switch stays usable while the row is off.
    auto* strip = new CCPanel({14, 17 + y, 38, 72 + y}, 0, 0, nullptr, 0);
    configPanel->AddChild(strip);
    AddToggle(strip, base + ZONE_ENABLE, {4, 18, 21, 40}, kSwitchImageId, owner);

    auto* row = new CCPanel({42, 17 + y, 589, 72 + y}, 0, 0, nullptr, 0);
    configPanel->AddChild(row);
    // Index 6 * c + r fits the 24 slots for c up to 3 and r up to 5.
    zoneRowPanels[6 * c + r] = row;

    AddNoteRange(row, base + ZONE_NOTE_RANGE, {2, 17, 132, 49});
    AddToggle(row, base + ZONE_OPTION_2, {140, 18, 157, 40}, kSwitchImageId, owner);

    // The pitch-bend button is added first and starts selected. UpdateZoneModeEnables shows the
    // pitch-bend controls for mode 0 and the scale controls for mode 1.
    auto* mode = new CCRadioButton(base + ZONE_MODE, {164, 8, 217, 32}, 2, 0, 0, owner, 0);
    row->AddChild(mode);
    mode->AddOnOffButton({0, 0, 53, 11}, kModePitchBendImageId, true, 1);
    mode->AddOnOffButton({0, 13, 53, 24}, kModeScaleImageId, false, 1);
    mode->Refresh();

    AddToggleAt(row, base + ZONE_OPTION_5, {164, 39}, kOption5ImageId, owner);

    // Pitch-bend range runs 0 to 35, with its value shown in the linked field. The transpose knob
    // below works the same way over 0 to 72.
    CCPotControl* pitchBend = AddKnob(row, base + ZONE_PITCH_BEND_RANGE, {232, 6, 264, 40}, 0, 35, 0, owner);
    pitchBend->LinkTextCtrl(AddValueField(row, {232, 36, 260, 50}, kSmallWellId, fonts[3]));

    AddToggle(row, base + ZONE_SCALE_ENABLE, {220, 8, 262, 19}, kScaleEnableImageId, owner);
    AddToggle(row, base + ZONE_OPTION_9, {220, 21, 262, 32}, kOption9ImageId, owner);

    auto* key = new CCMenuSelector(base + ZONE_KEY, {234, 36, 262, 50}, kSmallWellId, 0, 0, owner, 0);
    const char* keys[12];
    for (u32 i = 0; i < 12; ++i)
        keys[i] = kKeyNames[i];
    key->SetItems(keys, 12);
    key->max = kHighestKeyValue;
    row->AddChild(key);
    key->Refresh();
    UseFont(key, fonts[4], CCALIGN_CENTER);

    auto* scale = new CCMenuSelectorEx(base + ZONE_SCALE, {164, 36, 230, 50}, kScaleWellId, 0, 0, owner, 0);
    FillScaleMenu(scale);
    row->AddChild(scale);
    scale->Refresh();
    UseFont(scale, fonts[4], CCALIGN_CENTER_ELLIPSIS);

    CCPotControl* transpose = AddKnob(row, base + ZONE_TRANSPOSE, {272, 6, 304, 40}, 0, 72, 0, owner);
    transpose->LinkTextCtrl(AddValueField(row, {272, 36, 300, 50}, kSmallWellId, fonts[3]));

    // Unlike the row's other controls, this switch has the page rather than the editor as its
    // owner.
    AddToggle(row, base + ZONE_NOTE_RANGE_2_ENABLE, {308, 18, 325, 40}, kSwitchImageId, this);
    AddNoteRange(row, base + ZONE_NOTE_RANGE_2, {332, 17, 462, 49});

    auto* delay = new CCTextCtrl(base + ZONE_NOTE_DELAY, {476, 22, 504, 36}, kSmallWellId, nullptr, 0);
    row->AddChild(delay);
    UseFont(delay, fonts[3], CCALIGN_CENTER);
    delay->rawValueMode = 1;
    delay->SetRange(0, 249);

    AddToggleAt(row, base + ZONE_OPTION_15, {476, 8}, kOption15ImageId, owner);

    auto* channel = new CCMenuSelector(base + ZONE_CHANNEL, {514, 22, 542, 36}, kSmallWellId, 0, 0, owner, 0);
    // Item i shows i + 1, so values 0 to 15 read as channels 1 to 16.
    std::string numbers[16];
    const char* channels[16];
    for (u32 i = 0; i < 16; ++i)
    {
        numbers[i] = std::to_string(i + 1);
        channels[i] = numbers[i].c_str();
    }
    channel->SetItems(channels, 16);
    row->AddChild(channel);
    channel->Refresh();
    UseFont(channel, fonts[3], CCALIGN_CENTER);

    // The scale controls lie over the pitch-bend ones: until the first read
    // (or for good, with no device) the row shows only those its mode names.
    // Every control is still enabled as made, so the rule is run as for a row that is on.
    UpdateZoneModeEnables(row, base, true);
}

void CBackPage::UpdateZoneEnables(u8 c, u8 r, u8 offset)
{
    PARAMETER_TABLE* table = GetParameterTable();
    if (table == nullptr)
        return;
    CCUpdateBracket bracket(GetManager());

    // The second note range is enabled only when the row is on and its own enable parameter is
    // exactly 1.
    auto secondRangeRule = [table](CCPageObject* row, u32 base, bool rowOn) {
        if (CCPageObject* range = row->FindChild(base + ZONE_NOTE_RANGE_2, false))
            range->SetEnabled(rowOn && table->GetValue(base + ZONE_NOTE_RANGE_2_ENABLE) == 1.0f, 0);
    };
    // When full is set, every rule is applied again. Otherwise which, a zone offset, picks the one
    // rule it affects, and any other offset only redraws the row. A row that has not been built
    // yet is skipped.
    auto update = [&](u32 config, u32 rowIndex, bool full, u8 which) {
        CCPanel* row = zoneRowPanels[6 * config + rowIndex];
        if (row == nullptr)
            return;
        const u32 base = ZoneParameterIndex(config, rowIndex, 0);
        const bool rowOn = table->GetValue(base + ZONE_ENABLE) == 1.0f;
        if (full || which == ZONE_ENABLE)
        {
            // EnableLeaves sets every control in the row panel to rowOn, so the two narrower rules
            // must run after it. If they ran first, the controls they keep off would be left
            // enabled.
            row->EnableLeaves(rowOn, 0);
            secondRangeRule(row, base, rowOn);
            UpdateZoneModeEnables(row, base, rowOn);
        }
        else if (which == ZONE_MODE || which == ZONE_SCALE_ENABLE)
        {
            UpdateZoneModeEnables(row, base, rowOn);
        }
        else if (which == ZONE_NOTE_RANGE_2_ENABLE)
        {
            secondRangeRule(row, base, rowOn);
        }
        row->Invalidate(false);
    };

    // c == 255 refreshes every row of every configuration. Otherwise c and r name a single row,
    // and out-of-range values do nothing. For example, c = 1, r = 3 with offset ZONE_MODE runs
    // only the mode rule on panel 9.
    if (c == 255)
    {
        for (u32 config = 0; config < PARAM_CONFIG_COUNT; ++config)
            for (u32 rowIndex = 0; rowIndex < PARAM_ZONE_ROWS; ++rowIndex)
                update(config, rowIndex, true, 0);
    }
    else if (c < PARAM_CONFIG_COUNT && r < PARAM_ZONE_ROWS)
    {
        update(c, r, false, offset);
    }
}

void CBackPage::UpdateZoneModeEnables(CCPageObject* rowPanel, u32 base, bool rowOn)
{
    PARAMETER_TABLE* table = GetParameterTable();
    if (rowPanel == nullptr || table == nullptr)
        return;
    // The six ids from the pitch-bend range onward are pitch bend, option 5 and the four scale
    // controls. If any of them is missing, nothing is changed.
    CCPageObject* controls[6] = {};
    for (u32 i = 0; i < 6; ++i)
    {
        controls[i] = rowPanel->FindChild(base + ZONE_PITCH_BEND_RANGE + i, false);
        if (controls[i] == nullptr)
            return;
    }
    CCPageObject* pitchBend = controls[0];
    CCPageObject* option5 = controls[1];
    CCPageObject* scaleControls[4] = {controls[2], controls[3], controls[4], controls[5]};

    const u8 mode = table->GetByte(base + ZONE_MODE);
    const bool scaleOn = table->GetByte(base + ZONE_SCALE_ENABLE) != 0;
    // Mode 1 hides and disables pitch bend and option 5 and shows the scale group. The scale
    // group's first control follows the row alone, while the other three also need scale enable
    // on. Mode 0 shows pitch bend and option 5 according to the row state and hides the scale
    // group without touching its enabled state. Any other mode leaves all six controls as they
    // are.
    if (mode == 1)
    {
        for (CCPageObject* control : {pitchBend, option5})
        {
            control->SetEnabled(false, 0);
            control->SetShown(false);
        }
        for (CCPageObject* control : scaleControls)
            control->SetShown(true);
        scaleControls[0]->SetEnabled(rowOn, 0);
        for (u32 i = 1; i < 4; ++i)
            scaleControls[i]->SetEnabled(scaleOn && rowOn, 0);
    }
    else if (mode == 0)
    {
        for (CCPageObject* control : {pitchBend, option5})
        {
            control->SetEnabled(rowOn, 0);
            control->SetShown(true);
        }
        for (CCPageObject* control : scaleControls)
            control->SetShown(false);
    }
}

void CBackPage::SetNoteDisplay(i32 value)
{
    std::vector<CCNoteRangeCtrl*> ranges;
    FindDescendant(&IsNoteRange, &ranges);
    for (CCNoteRangeCtrl* range : ranges)
    {
        range->SetDisplayMode(value);
        range->Invalidate(true);
    }
}
