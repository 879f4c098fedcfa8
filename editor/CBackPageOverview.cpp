/*
 * Builds one overview column per configuration, plus the controller-number menu that the settings
 * view's pedal groups also use, and enables each column's controller menu from its switch. Each
 * column's control ids are a parameter base plus the configuration index k. Columns sit 110 pixels
 * apart, so k = 2 starts at x0 = 220 and its instrument menu spans 361 to 460. The curve menus and
 * knobs are stored in the page's per-configuration arrays.
 */
#include "editor/CBackPage.h"

#include <cstdio>

#include "device/Rq5Parameters.h"
#include "editor/ControllerNames.h"
#include "editor/CCEditor.h"
#include "editor/PageViewParts.h"
#include "toolkit/controls/CCButtonMode.h"
#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
constexpr i32 kColumnStep = 110;
constexpr u32 kInstrumentWellId = 135;
constexpr u32 kSwitchImageId = 136;
constexpr u32 kChoiceImageIds[4] = {137, 138, 139, 140};
constexpr u32 kWideWellId = 141;
constexpr u32 kSmallWellId = 144;

const char* const kInstruments[] = {"Guitar", "4 String Bass", "5 String Bass", "Voice / Wind"};

CCOnOffButton* AddSwitch(CCPageObject* parent, u32 id, const CCRect& rect, CCPageObject* owner)
{
    auto* button = new CCOnOffButton(id, rect, kSwitchImageId, CCBUTTON_TOGGLE, 0, 0, owner, 0);
    parent->AddChild(button);
    return button;
}

// Adds 32 items whose values are the controller numbers first to first + 31, each labelled by
// ControllerMenuLabel.
void AddControllerItems(CCMenuSelectorEx* submenu, u32 first)
{
    for (u32 n = first; n < first + 32; ++n)
        submenu->AddItem(ControllerMenuLabel(n).c_str(), n, CCMENU_ITEM, nullptr);
}
}

void CBackPage::CreateConfigColumn(CCPageObject* overviewPanel, u32 k)
{
    CCPageObject* owner = editor;
    const i32 x0 = kColumnStep * static_cast<i32>(k);

    auto* instrument = new CCMenuSelector(PARAM_INSTRUMENT + k, {x0 + 141, 46, x0 + 240, 61}, kInstrumentWellId, 0,
                                          0, owner, 0);
    const char* instruments[4] = {kInstruments[0], kInstruments[1], kInstruments[2], kInstruments[3]};
    instrument->SetItems(instruments, 4);
    overviewPanel->AddChild(instrument);
    instrument->Refresh();
    UseFont(instrument, fonts[0], CCALIGN_CENTER);

    // Adds four buttons, 20 pixels wide and placed 21 pixels apart, with the first one starting
    // selected.
    auto* choice = new CCRadioButton(PARAM_CONFIG_CHOICE + k, {x0 + 140, 77, x0 + 224, 98}, 4, 0, 0, owner, 0);
    overviewPanel->AddChild(choice);
    for (u32 i = 0; i < 4; ++i)
    {
        const i32 left = 21 * static_cast<i32>(i);
        choice->AddOnOffButton({left, 0, left + 20, 21}, kChoiceImageIds[i], i == 0, 1);
    }
    choice->Refresh();

    AddSwitch(overviewPanel, PARAM_CONFIG_OPTION + k, {x0 + 140, 108, x0 + 157, 130}, owner);
    AddSwitch(overviewPanel, PARAM_CC_ENABLE + k, {x0 + 140, 139, x0 + 157, 161}, owner);

    auto* controller =
        new CCMenuSelectorEx(PARAM_CC_NUMBER + k, {x0 + 158, 139, x0 + 240, 155}, kWideWellId, 0, 0, owner, 0);
    FillControllerMenu(controller);
    overviewPanel->AddChild(controller);
    controller->Refresh();
    UseFont(controller, fonts[4], CCALIGN_CENTER_ELLIPSIS);

    CCPotControl* program =
        AddKnob(overviewPanel, PARAM_PROGRAM_CHANGE + k, {x0 + 140, 170, x0 + 172, 204}, 0, 128, 0, owner);
    program->LinkTextCtrl(AddValueField(overviewPanel, {x0 + 174, 177, x0 + 196, 191}, kSmallWellId, fonts[4]));

    CCPotControl* velocity =
        AddKnob(overviewPanel, PARAM_VELOCITY_FILTER + k, {x0 + 140, 201, x0 + 172, 235}, 0, 127, 0, owner);
    velocity->LinkTextCtrl(AddValueField(overviewPanel, {x0 + 174, 208, x0 + 196, 222}, kSmallWellId, fonts[4]));

    const char* curves[kCurveCount];
    for (u32 i = 0; i < kCurveCount; ++i)
        curves[i] = kCurveNames[i];

    // The menu lies undrawn over the knob's field and only opens the list; the
    // knob, added after it, is the one the parameter binds.
    struct Curve
    {
        u32 id;
        i32 top;
        CCMenuSelector** menu;
        CCPotControl** knob;
    };
    const Curve pairs[2] = {{PARAM_CURVE_A + k, 232, &curveAMenus[k], &curveAKnobs[k]},
                            {PARAM_CURVE_B + k, 263, &curveBMenus[k], &curveBKnobs[k]}};
    // Curve A sits at top 232 and curve B at 263. Each gets a read-only field that the knob fills,
    // the undrawn menu over that field, and the knob, all sharing one parameter id.
    for (const Curve& curve : pairs)
    {
        const CCRect fieldRect{x0 + 174, curve.top + 7, x0 + 240, curve.top + 21};
        CCTextCtrl* field = AddValueField(overviewPanel, fieldRect, kWideWellId, fonts[4]);
        field->SetEditable(false);

        auto* menu = new CCMenuSelector(curve.id, fieldRect, 0, 0, 0, owner, 0);
        menu->SetItems(curves, kCurveCount);
        overviewPanel->AddChild(menu);
        menu->Refresh();
        UseFont(menu, fonts[0], CCALIGN_CENTER);
        // Holds the menu to the curve indices 0 to kCurveCount - 1, which is also the knob's
        // range.
        menu->SetRange(0, static_cast<i32>(kCurveCount) - 1);
        menu->drawContent = 0;
        *curve.menu = menu;

        CCPotControl* knob = AddKnob(overviewPanel, curve.id, {x0 + 140, curve.top, x0 + 172, curve.top + 34}, 0,
                                     static_cast<i32>(kCurveCount) - 1, -100, owner);
        knob->LinkTextCtrl(field);
        *curve.knob = knob;
    }
}

void CBackPage::FillControllerMenu(CCMenuSelectorEx* menu)
{
    if (menu == nullptr)
        return;
    char label[64] = {};
    // The four submenus cover controller numbers 0–31, 32–63, 64–95 and 96–127, with each item's
    // value equal to its number.
    AddControllerItems(menu->AddItem("14-bit controllers (Coarse)", 0, CCMENU_SUBMENU, nullptr), 0);
    AddControllerItems(menu->AddItem("14-bit controllers (Fine)", 0, CCMENU_SUBMENU, nullptr), 32);
    std::snprintf(label, sizeof label, "7-bit controllers (%d - %d)", 64, 95);
    AddControllerItems(menu->AddItem(label, 0, CCMENU_SUBMENU, nullptr), 64);
    std::snprintf(label, sizeof label, "7-bit controllers (%d - %d)", 96, 127);
    AddControllerItems(menu->AddItem(label, 0, CCMENU_SUBMENU, nullptr), 96);
}

void CBackPage::UpdateControllerEnables()
{
    PARAMETER_TABLE* table = GetParameterTable();
    if (table == nullptr)
        return;
    CCUpdateBracket bracket(GetManager());
    // A menu not found on the page is skipped. Each menu found is enabled when its switch value is
    // above 0.5 and disabled otherwise.
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        if (CCPageObject* menu = FindChild(PARAM_CC_NUMBER + k, true))
            menu->SetEnabled(table->GetValue(PARAM_CC_ENABLE + k) > 0.5f, 0);
}
