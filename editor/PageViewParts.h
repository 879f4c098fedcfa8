#pragma once

#include "editor/EditorIds.h"
#include "toolkit/controls/CControl.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/draw/CCAlign.h"
#include "toolkit/text/CCFontDesc.h"

// Pieces the page's views are built from.

// An empty value label, which the knob's linked field shows in its place.
inline void GiveValueLabel(CControl* control)
{
    control->showValueLabel = 1;
    if (control->labelText == nullptr)
        control->labelText = new char[CCONTROL_LABEL_SIZE]();
}

inline void UseFont(CCPageObject* object, const CCFontDesc& font, u32 alignment)
{
    object->alignment = alignment;
    object->SetFontDesc(font, nullptr, 0);
}

constexpr u32 kKnobImageId = 147;

// A knob turned by rotary drags until the preferences say otherwise, with its
// value label.
inline CCPotControl* AddKnob(CCPageObject* parent, u32 id, const CCRect& rect, i32 min, i32 max, i32 value,
                             CCPageObject* owner)
{
    auto* knob = new CCPotControl(id, rect, min, max, kKnobImageId, value, 1, owner, 0, 0);
    parent->AddChild(knob);
    CCPotControl::dragMode = CCPotControl::dragRotary;
    GiveValueLabel(knob);
    return knob;
}

// The field under a knob that shows its parameter's display text.
inline CCTextCtrl* AddValueField(CCPageObject* parent, const CCRect& rect, u32 backgroundId, const CCFontDesc& font)
{
    auto* field = new CCTextCtrl(CCID_PASSIVE, rect, backgroundId, nullptr, 0);
    parent->AddChild(field);
    UseFont(field, font, CCALIGN_CENTER);
    return field;
}
