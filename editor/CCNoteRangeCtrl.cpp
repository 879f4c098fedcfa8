/*
 * Implements the note-range control. The range is held as a 16-bit word, with the low note in the
 * low byte and the high note in the high byte, and is mirrored as hex text in the bound parameter.
 * Drags and wheel steps on the bar, and notes typed in the two fields, all go through SetLow or
 * SetHigh, which clamp, store, refresh both field texts and send a forced report. A set-value
 * message reads the parameter text back into the word. OnPlaced must set the bar before hits,
 * drags and drawing use it, and CreateFields needs a parent.
 */
#include "editor/CCNoteRangeCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/EditorIds.h"
#include "editor/NoteNames.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCColor.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/services/CCCursor.h"

namespace
{
// The parameter text is read as exactly this many bytes, and the buffers add one for a terminator.
constexpr u32 kRangeBytes = 16;
constexpr i32 kBarHeight = 9;
constexpr u8 kBarColour[4] = {189, 173, 128, 255};
constexpr u8 kFieldColour[3] = {30, 50, 30};
constexpr u8 kNamesFontSize = 10;
constexpr u8 kNumbersFontSize = 11;
}

// The control's range is 0 to 128, and the inherited background is replaced by bitmap
// kBackgroundId. An empty rectangle takes the bitmap's size: {10,20,10,20} with a 130 by 12 bitmap
// becomes {10,20,140,32}.
CCNoteRangeCtrl::CCNoteRangeCtrl(u32 id, const CCRect& rect) : CControl(id, rect, 0, 128, 0, nullptr, 0)
{
    CCReleaseImage(background);
    if (CCBitmapCache* cache = CCGetBitmapCache())
        background = cache->GetBitmap(kBackgroundId, 1);
    if ((rect.right <= rect.left || rect.bottom <= rect.top) && background != nullptr)
    {
        this->rect = {rect.left, rect.top, rect.left + static_cast<i32>(background->width),
                      rect.top + static_cast<i32>(background->height)};
    }
    rawValueMode = 1;
    fieldFont.type = 1;
    fieldFont.bold = 0;
    fieldFont.size = kNumbersFontSize;
    fieldFont.r = kFieldColour[0];
    fieldFont.g = kFieldColour[1];
    fieldFont.b = kFieldColour[2];
    fieldFont.a = 255;
}

// The fields are children of the parent, which deletes them.
CCNoteRangeCtrl::~CCNoteRangeCtrl() = default;

// The bar is inset by barInset at left, top and right and is kBarHeight tall: a rectangle with
// left 10, top 20 and right 140 gives {11,21,139,30}.
void CCNoteRangeCtrl::OnPlaced()
{
    barRect = {rect.left + barInset.x, rect.top + barInset.y, rect.right - barInset.x,
               rect.top + barInset.y + kBarHeight};
}

// Unchanged state returns early; otherwise both fields follow the control.
void CCNoteRangeCtrl::SetEnabled(bool isEnabled, u8 newAlpha)
{
    if ((enabled != 0) == isEnabled)
        return;
    CControl::SetEnabled(isEnabled, newAlpha);
    if (lowField != nullptr)
        lowField->SetEnabled(isEnabled, newAlpha);
    if (highField != nullptr)
        highField->SetEnabled(isEnabled, newAlpha);
}

bool CCNoteRangeCtrl::HitTest(const CCPoint& p) { return barRect.Contains(p); }

// Ties go to the low end: with Low 40, High 60 and x 50 both distances are 10, so the low end is
// chosen.
bool CCNoteRangeCtrl::LowEndNearer(const CCPoint& p) const
{
    const i32 x = ToLocal(p).x;
    return x - Low() <= High() - x;
}

u32 CCNoteRangeCtrl::GetCursor(const CCPoint& p) { return LowEndNearer(p) ? kCursorLowEnd : kCursorHighEnd; }

// The low field sits in the bottom-left corner and the high field in the bottom-right. Their ids,
// 0 and 1, are the field numbers that SetValueFromText and OnLinkedTextCommit read, and linking
// sends their edits back here.
void CCNoteRangeCtrl::CreateFields(const CCRect& r)
{
    if (parent == nullptr)
        return;
    lowField = new CCTextCtrl(0, {r.left, r.bottom - kFieldHeight, r.left + kFieldWidth, r.bottom},
                              kFieldBackgroundId, nullptr, 0);
    highField = new CCTextCtrl(1, {r.right - kFieldWidth, r.bottom - kFieldHeight, r.right, r.bottom},
                               kFieldBackgroundId, nullptr, 0);
    for (CCTextCtrl* field : {lowField, highField})
    {
        parent->AddChild(field);
        field->alignment = CCALIGN_CENTER;
        field->linkedControl = this;
        field->forwardCommit = 1;
    }
    ApplyFieldFont();
}

void CCNoteRangeCtrl::ApplyFieldFont()
{
    // Names use size 10 and numbers size 11.
    fieldFont.size = showNames ? kNamesFontSize : kNumbersFontSize;
    if (lowField != nullptr)
        lowField->SetFontDesc(fieldFont, nullptr, 0);
    if (highField != nullptr)
        highField->SetFontDesc(fieldFont, nullptr, 0);
}

void CCNoteRangeCtrl::Store(u8 low, u8 high)
{
    // Low 36 and high 96 give 0x6024.
    noteRange = static_cast<u16>(high << 8 | low);
    WriteParameter(noteRange);
}

void CCNoteRangeCtrl::WriteParameter(u16 word)
{
    PARAMETER_TABLE* table = GetParameterTable();
    if (table == nullptr || table->Get(id) == nullptr)
        return;
    char data[kRangeBytes + 1] = {};
    // The word is written as four upper-case hex digits, so 0x6024 becomes "6024"; with no table
    // or no parameter for this id nothing is written.
    std::snprintf(data, sizeof data, "%04X", static_cast<unsigned>(word));
    table->SetData(id, data);
}

// Neither end goes past the highest note a write may carry, even when the
// range was set directly beyond it.
void CCNoteRangeCtrl::SetLow(i16 note)
{
    // A high end of 0 counts as 1. A note above the high end snaps to it, and negative notes
    // become 0: with High 60, a note of 70 gives low 60. The final min stops the low note reaching
    // 127 even when the high end is 127.
    i32 h = High() == 0 ? 1 : High();
    h = std::min(h, kHighestHigh);
    i32 low = note > h ? h : std::clamp<i32>(note, 0, kHighestLow);
    low = std::min(low, kHighestLow);
    Store(static_cast<u8>(low), static_cast<u8>(h));
    UpdateFieldTexts();
    SetValueForced(0, true, true, true);
}

void CCNoteRangeCtrl::SetHigh(i16 note)
{
    // A note below the low end snaps to it, and other notes are clamped to 1..127: with Low 50, a
    // note of 30 gives high 50 and 200 gives 127.
    const i32 l = std::min<i32>(Low(), kHighestLow);
    const i32 high = note < l ? l : std::clamp<i32>(note, 1, kHighestHigh);
    Store(static_cast<u8>(l), static_cast<u8>(high));
    UpdateFieldTexts();
    SetValueForced(0, true, true, true);
}

void CCNoteRangeCtrl::UpdateFieldTexts()
{
    if (lowField != nullptr)
        lowField->SetText(NoteText(Low(), showNames != 0).c_str(), false);
    if (highField != nullptr)
        highField->SetText(NoteText(High(), showNames != 0).c_str(), false);
}

void CCNoteRangeCtrl::SetDisplayMode(i32 prefValue)
{
    showNames = prefValue == 0 ? 1 : 0;
    ApplyFieldFont();
    UpdateFieldTexts();
}

// Text "6024" gives low 0x24 (36) and high 0x60 (96). A high note below the low one is raised to
// it, so "2050" gives low 80 and high 80. Storing writes the clamped range back to the parameter.
bool CCNoteRangeCtrl::OnMessage(CCMsg* msg)
{
    if (msg->code == CCMSG_PREF_CHANGED && msg->id == CCPREF_DISPLAY_NOTES)
    {
        SetDisplayMode(msg->value);
        return false;
    }
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    PARAMETER_TABLE* table = GetParameterTable();
    const void* data = table != nullptr && table->Get(id) != nullptr ? table->GetData(id) : nullptr;
    if (data != nullptr)
    {
        char text[kRangeBytes + 1] = {};
        std::memcpy(text, data, kRangeBytes);
        const long n = std::strtol(text, nullptr, 16);
        const u8 low = static_cast<u8>(n & 0xFF);
        const u8 high = static_cast<u8>(std::min<i32>(std::max<i32>((n >> 8) & 0xFF, low), kHighestHigh));
        // Every write of the row sends the parameter, which keeps only a range a
        // user write may carry: a higher low note read is shown as that limit
        // too, so the control never shows a note the next write would not send.
        Store(static_cast<u8>(std::min<i32>(low, kHighestLow)), high);
    }
    UpdateFieldTexts();
    // The control's value stays 0, and this report is not forced, unlike a user change.
    SetValue(0, true, false, true);
    return true;
}

// Mouse down on the bar picks the nearer end (dragEnd 1 is the low end) and captures the mouse.
// Each pixel of horizontal motion moves that end by one note, and the cursor is warped back to the
// press point. A move with no horizontal step hands the delta back through SetDelta and is not
// consumed. Each wheel notch moves the nearer end by one note, in the direction of the id's sign.
bool CCNoteRangeCtrl::OnMouse(CCMouseMsg* msg)
{
    if (!enabled)
        return false;
    const CCPoint point{msg->x, msg->y};
    switch (msg->code)
    {
    case CCMSG_MOUSE_DOWN:
        if (!barRect.Contains(point))
            return false;
        dragEnd = LowEndNearer(point) ? 1 : 0;
        SetCapture(true);
        pressScreenPoint = {msg->screenX, msg->screenY};
        CCCursor::HideForDrag(pressScreenPoint);
        return true;
    case CCMSG_MOUSE_MOVE:
    {
        if (!captured)
            return false;
        const CCPoint d = CCCursor::TakeDelta(msg);
        if (d.x == 0)
        {
            CCCursor::SetDelta(d);
            return false;
        }
        if (dragEnd != 0)
            SetLow(static_cast<i16>(Low() + d.x));
        else
            SetHigh(static_cast<i16>(High() + d.x));
        CCCursor::WarpTo(pressScreenPoint);
        return true;
    }
    case CCMSG_MOUSE_UP:
        if (!captured)
            return false;
        SetCapture(false);
        CCCursor::ShowAt(CCCursor::pressPoint);
        return true;
    case CCMSG_MOUSE_WHEEL:
    {
        if (!barRect.Contains(point))
            return false;
        const i32 step = static_cast<i32>(msg->id) > 0 ? 1 : -1;
        if (LowEndNearer(point))
            SetLow(static_cast<i16>(Low() + step));
        else
            SetHigh(static_cast<i16>(High() + step));
        return true;
    }
    default:
        return false;
    }
}

void CCNoteRangeCtrl::DrawControl(CCDrawContext* ctx)
{
    if (background != nullptr)
        ctx->DrawBitmap(background, {rect.left, rect.top}, {0, 0}, {0, 0});
    CCColor colour(kBarColour);
    ctx->BeginCG(ctx->GetClip());
    // One pixel per note from the bar's left edge: range 36 to 96 fills 60 pixels.
    ctx->FillRectCG(&colour, {barRect.left + Low(), barRect.top, barRect.left + High(), barRect.bottom});
    ctx->EndCG();
}

// Field 0 sets the low end and field 1 the high end. Names are parsed while names are shown (255
// means no note) and numbers otherwise; text that does not parse leaves the range unchanged.
void CCNoteRangeCtrl::SetValueFromText(u32 field, const char* text, bool)
{
    if (field > 1)
        return;
    i16 note = 0;
    if (showNames)
    {
        const u8 n = ParseNoteName(text);
        if (n == 255)
            return;
        note = n;
    }
    else if (!ParseNoteNumber(text, note))
    {
        return;
    }
    if (field == 1)
        SetHigh(note);
    else
        SetLow(note);
    UpdateFieldTexts();
}

void CCNoteRangeCtrl::OnLinkedTextCommit(u32 field, const char* text)
{
    if (field > 1)
        return;
    // When names are shown and the text parses as a note name, the field is left as typed.
    // Otherwise it is reset to the stored note, so text that does not parse disappears.
    if (showNames && ParseNoteName(text) != 255)
        return;
    CCTextCtrl* target = field == 0 ? lowField : highField;
    if (target != nullptr)
        target->SetText(NoteText(field == 0 ? Low() : High(), showNames != 0).c_str(), false);
}
