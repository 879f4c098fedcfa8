/*
 * Implements the CControl value protocol: clamping and storing the integer value, converting it to
 * and from a fraction through the shared range, notifying the owner or parents, refreshing a
 * linked text field from the parameter table, and driving group selection. Every setter ends in
 * SetValueEx and then SetValueCore, so the clamp, notify and redraw rules live in one place.
 * Pushed values come in through SetValueFromMessage without notification. Defaults are read from
 * the parameter table, or else from the process preferences.
 */
#include "toolkit/controls/CControl.h"

#include <algorithm>

#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/text/CCNumberText.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/services/CCPreference.h"
#include "toolkit/services/CCPreferenceManager.h"
#include "toolkit/params/CCRound.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/params/CVSProcess.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
// Buffer for the parameter display text copied into a linked field.
constexpr u32 kDisplayTextSize = 128;
}

CControl::CControl(u32 id, const CCRect& rect, i32 min, i32 max, i32 value, CCPageObject* owner, u16 groupMask)
    : CCPageObject(rect, owner, id, groupMask), id(id), value(value), min(min), max(max), range(RangeFor(min, max))
{
}

CControl::CControl() : CCPageObject(), id(CCID_NONE) {}

CControl::~CControl()
{
    if (boundProcess != nullptr)
        boundProcess->UnbindControl(this);
    delete[] labelText;
}

// Example: min -50 and max 100 give the bipolar rule, 2 * max(50, 100) = 200. Min 0 and max 127
// give 127. Equal limits give 1, so the division in GetNormalised never divides by zero.
i32 CControl::RangeFor(i32 min, i32 max)
{
    // Works in 64 bits so that 2 * 0x7FFFFFFF and hi - lo cannot overflow before the clamp.
    const i64 lo = min;
    const i64 hi = max;
    i64 r = 1;
    if (lo < 0 && hi >= 1)
        r = 2 * std::max(-lo, hi);
    else if (hi != lo)
        r = hi - lo;
    // Spans beyond the i32 range cannot occur with real limits; keep them finite.
    return static_cast<i32>(std::clamp<i64>(r, -0x7FFFFFFF, 0x7FFFFFFF));
}

void CControl::SetRange(i32 newMin, i32 newMax)
{
    min = newMin;
    max = newMax;
    range = RangeFor(newMin, newMax);
}

f32 CControl::GetNormalised(i32 v)
{
    // In raw mode the integer is passed through as it is, with no scaling.
    if (rawValueMode)
        return static_cast<f32>(v);
    // Example: min -50 and range 200 map v = 0 to 50 / 200 = 0.25.
    return (static_cast<f32>(v) - static_cast<f32>(min)) / static_cast<f32>(range);
}

i32 CControl::FromNormalised(f32 f)
{
    if (rawValueMode)
        return CCTruncate(f);
    // The reverse of GetNormalised: min -50, range 200 and f 0.25 give -50 + 50 = 0 after CCRound.
    const f32 x = static_cast<f32>(min) + static_cast<f32>(range) * f;
    return CCRound(x);
}

void CControl::SetValueCore(i32 v, bool notify, bool redraw, bool objectOnly, bool force, f32 fvalue)
{
    // The clamp uses the smaller and larger limit, so reversed limits still work. With equal
    // limits the value is not clamped at all.
    if (min != max)
    {
        v = std::clamp(v, std::min(min, max), std::max(min, max));
        // After clamping, the message carries the clamped integer, even in raw mode.
        fvalue = static_cast<f32>(v);
    }
    // The dirty state is read before anything changes. It decides below whether the redraw is
    // shown.
    const bool dirty = IsDirty();
    const bool changed = v != value;
    // With nothing changed, no force and nothing dirty, there is nothing to send or draw.
    if (!changed && !force && !IsDirty())
        return;
    value = v;

    // Only a real change, or a forced set, notifies. A redraw of a dirty control alone stays
    // silent.
    if ((changed || force) && notify)
    {
        CCMsg msg(CCMSG_VALUE_CHANGED, id, v, this, rawValueMode ? fvalue : GetNormalised(v));
        // The owner takes precedence. The parents hear only when there is no owner.
        if (owner != nullptr)
            SendToOwner(&msg);
        else if (parent != nullptr)
            SendToParents(&msg);
    }

    const bool show = dirty || redraw;
    // A CCTextCtrl with no linked field shows its own parameter's text.
    CCTextCtrl* field = linkedTextCtrl != nullptr ? linkedTextCtrl : dynamic_cast<CCTextCtrl*>(this);
    PARAMETER_TABLE* table = GetParameterTable();
    if (field != nullptr && table != nullptr)
    {
        char text[kDisplayTextSize] = {};
        table->GetDisplayText(id, text, 0, 0);
        field->SetText(text, show);
    }

    if (groupDriver && parent != nullptr && parent->hasGroupedChildren)
    {
        // Example: groupBase 1 and v 3 select mask 8. Values outside 0 to 31 select no group. Bits
        // above 15 are lost in the u16 cast.
        const u32 groups = v >= 0 && v < 32 ? groupBase << v : 0;
        parent->SelectGroups(static_cast<u16>(groups), 0);
        parent->Invalidate(false);
        // The parent is redrawn whole instead, so the control's own Invalidate is skipped.
        return;
    }
    if (show && IsVisibleAndShown())
        Invalidate(objectOnly);
}

void CControl::SetValueEx(i32 v, bool notify, bool redraw, bool objectOnly, bool force)
{
    SetValueCore(v, notify, redraw, objectOnly, force, static_cast<f32>(v));
}

void CControl::ForceUpdate(bool notify, bool redraw, bool objectOnly)
{
    SetValueEx(value, notify, redraw, objectOnly, true);
}

void CControl::SetValueForced(i32 v, bool notify, bool redraw, bool objectOnly)
{
    SetValueEx(v, notify, redraw, objectOnly, true);
}

void CControl::SetValue(i32 v, bool notify, bool redraw, bool objectOnly)
{
    SetValueEx(v, notify, redraw, objectOnly, false);
}

// A user-level set: it notifies and redraws the whole object tree, not just this object.
void CControl::SetNormalisedValue(f32 f) { SetValue(FromNormalised(f), true, true, false); }

// Notify is always false, so a value pushed in is never echoed back as CCMSG_VALUE_CHANGED.
void CControl::SetValueFromMessage(i32 v, bool redraw, bool objectOnly, bool force)
{
    if (force)
        SetValueForced(v, false, redraw, objectOnly);
    else
        SetValue(v, false, redraw, objectOnly);
}

// The value is unchanged and not forced, so this acts only when IsDirty reports true.
void CControl::Refresh() { SetValue(value, false, false, false); }

void CControl::ResetToDefault()
{
    // Defaults are stored as fractions, except in raw mode, where they are truncated to the
    // integer.
    auto fromFraction = [this](f32 d) { return rawValueMode ? CCTruncate(d) : FromNormalised(d); };
    i32 v = 0;
    PARAMETER_TABLE* table = GetParameterTable();
    if (table != nullptr && table->Get(id) != nullptr)
    {
        v = fromFraction(table->GetDefault(id));
    }
    else
    {
        CVSProcess* process = GetProcess();
        CCPreference* pref =
            process != nullptr && process->prefs != nullptr ? process->prefs->Find(static_cast<u16>(id)) : nullptr;
        if (pref == nullptr)
            return;
        // Integer preferences give the value directly. Float preferences are taken as fractions.
        // Any other kind leaves the value alone.
        if (pref->kind == CCPREF_KIND_INT)
            v = pref->GetDefaultInt();
        else if (pref->kind == CCPREF_KIND_FLOAT)
            v = fromFraction(pref->GetDefaultFloat());
        else
            return;
    }
    SetValue(v, true, true, true);
}

void CControl::OnDoubleClick(const CCPoint&) { ResetToDefault(); }

void CControl::GetText(char* buffer, u32 size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
}

// The text is parsed by the parameter table when it knows this id, and otherwise as a plain float.
void CControl::SetValueFromText(u32, const char* text, bool normalised)
{
    PARAMETER_TABLE* table = GetParameterTable();
    if (text == nullptr || table == nullptr)
        return;
    const f32 f = table->Get(id) != nullptr ? table->ParseText(id, text) : static_cast<f32>(CCParseFloat(text));
    if (!normalised)
    {
        // Raw mode is forced for the call, so the message carries the parsed number unscaled. The
        // previous mode is restored afterwards.
        const u8 savedMode = rawValueMode;
        rawValueMode = 1;
        SetValueCore(CCTruncate(f), true, true, true, true, f);
        rawValueMode = savedMode;
        return;
    }
    SetValueEx(FromNormalised(f), true, true, true, true);
}

// Links both ways and fills the field at once, without redrawing it. A null field only clears this
// side.
void CControl::LinkTextCtrl(CCTextCtrl* field)
{
    linkedTextCtrl = field;
    if (field == nullptr)
        return;
    field->linkedControl = this;
    PARAMETER_TABLE* table = GetParameterTable();
    if (table == nullptr)
        return;
    // The label buffer is allocated once and reused. The destructor frees it.
    if (labelText == nullptr)
        labelText = new char[CCONTROL_LABEL_SIZE]();
    table->GetDisplayText(id, labelText, 0, 0);
    field->SetText(labelText, false);
}

void CControl::SetGroupDriver(bool drives, u32 base)
{
    groupDriver = drives ? 1 : 0;
    groupBase = base;
    // Tells the parent that a child now selects its groups.
    if (parent != nullptr)
        parent->managesOwnGroups = 1;
}

bool CControl::HandleMessage(CCMsg* msg)
{
    switch (msg->code)
    {
    case CCMSG_SET_VALUE:
        // A value push for this exact id also sets the enabled state from the message's disabled
        // flag.
        if (id != CCID_NONE && id != CCID_DISABLED && msg->id == id)
            SetEnabled(msg->disabled == 0, 0);
        // Ids that are positive as signed values and name another control are declined. Id 0, or
        // an id that is negative as a signed value, reaches every control.
        if (static_cast<i32>(msg->id) >= 1 && msg->id != id)
            return false;
        return OnMessage(msg);
    case CCMSG_ENABLE:
        if (msg->id != id)
            return OnMessage(msg);
        SetEnabled(msg->value != 0, 0);
        return true;
    case CCMSG_SELECT_GROUPS:
        // Here the roles are swapped: value names the target control and id carries the group
        // mask.
        if (static_cast<u32>(msg->value) != id)
            return OnMessage(msg);
        SelectGroups(static_cast<u16>(msg->id), 0);
        Invalidate(false);
        return true;
    default:
        return OnMessage(msg);
    }
}
