/*
 * Runs a fading two-frame button. A change to value 1 starts a repeating timer whose ticks raise
 * level, and drawing lays frame 1 at level's share of the context alpha over frame 0, which is
 * dimmed to 160/256. Without bounce the fade stops at 255 and the timer ends; with bounce the
 * level climbs by 64 and falls by 16 in turn for as long as the timer runs. Other value changes
 * stop the timer and zero the level. Timer ticks arrive as messages matched by timerId.
 */
#include "toolkit/controls/CCPulseButton.h"

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/services/CCCursorKind.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/time/CCTimerSet.h"
#include "toolkit/draw/CCTintScope.h"

namespace
{
// Frame 0 is drawn at 160/256 of the context alpha; a full 255 becomes 159.
constexpr u32 kBaseAlpha = 160;

// Puts the draw context's alpha back however the drawing ends.
class AlphaScope
{
public:
    // The alpha is saved at construction, so any SetAlpha made while the scope lives is undone
    // when it ends.
    explicit AlphaScope(CCDrawContext* ctx) : ctx(ctx), saved(ctx->GetAlpha()) {}
    ~AlphaScope() { ctx->SetAlpha(saved); }
    AlphaScope(const AlphaScope&) = delete;
    AlphaScope& operator=(const AlphaScope&) = delete;

private:
    CCDrawContext* ctx;
    u8 saved;
};
} // namespace

CCPulseButton::CCPulseButton(u32 id, const CCRect& rect, u32 stripId, u32 mode, i32 value, u8 hasAlpha,
                             CCPageObject* owner, u16 groupMask)
    : CControl(id, rect, 0, 1, value, owner, groupMask), mode(mode)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    if (stripId != 0 && cache != nullptr)
        strip = cache->GetImageStripByWidth(stripId, static_cast<u16>(rect.right - rect.left), hasAlpha);
}

CCPulseButton::~CCPulseButton()
{
    CCReleaseImage(strip);
}

u32 CCPulseButton::GetCursor(const CCPoint&) { return CCCURSOR_KIND_POINTING_HAND; }

void CCPulseButton::SetValueEx(i32 v, bool notify, bool redraw, bool objectOnly, bool force)
{
    if (v != value)
    {
        CCTimerSet* timers = GetTimerSet();
        if (v == 1 && !pulsing)
        {
            // Each fade starts from transparent. pulsing is set even when no timer could start (no
            // timer set, or disabled), so that OnEnabledChanged can start it later.
            level = 0;
            phase = 0;
            if (timers != nullptr && enabled)
                timers->StartRepeating(timerId, kStepMs);
            pulsing = 1;
        }
        else
        {
            // The other changes stop the timer and zero the level; the redraw removes any
            // part-faded on frame.
            if (timers != nullptr)
                timers->Stop(timerId);
            level = 0;
            Invalidate(false);
            pulsing = 0;
        }
    }
    // The base call comes after the comparison above, so value still held the old value there.
    CControl::SetValueEx(v, notify, redraw, objectOnly, force);
}

// A disabled button gets no timer message, so its pulse stands still: its timer
// stops meanwhile instead of waking the program for nothing, and the pulse goes
// on from where it stood once the button is enabled again.
void CCPulseButton::OnEnabledChanged(bool isEnabled)
{
    CCTimerSet* timers = GetTimerSet();
    if (!pulsing || timers == nullptr)
        return;
    if (isEnabled)
        timers->StartRepeating(timerId, kStepMs);
    else
        timers->Stop(timerId);
}

void CCPulseButton::Step()
{
    const u32 before = level;
    // The falling half of a bounce loses 16 per tick: from 255 it goes to 239, 223 … 31, 15, then
    // 0. The wrapped u8 of 15 − 16 is overwritten with 0, and phase 0 makes the next tick climb
    // again.
    if (bounce && phase == 1)
    {
        level = static_cast<u8>(before - 16);
        if (before <= 16)
        {
            phase = 0;
            level = 0;
        }
        Invalidate(false);
        return;
    }
    // A bounce climbs 0, 64, 128, 192, then 256 is clamped to 255. A plain fade climbs by 20 and
    // reaches 255 on the 13th tick (260), which is 650 ms at 50 ms a tick. The u8 cast wraps 260
    // to 4 before the clamp.
    const u32 next = before + (bounce ? 64 : 20);
    level = static_cast<u8>(next);
    if (next >= 255)
    {
        level = 255;
        if (bounce)
            phase = 1;
        else
        {
            if (CCTimerSet* timers = GetTimerSet())
                timers->Stop(timerId);
            // A plain fade ends with the timer stopped and frame 1 left at full level while the
            // value stays 1.
            pulsing = 0;
        }
    }
    Invalidate(false);
}

bool CCPulseButton::OnMessage(CCMsg* msg)
{
    if (msg->code == CCMSG_SET_VALUE)
    {
        SetValueFromMessage(FromNormalised(msg->fvalue), msg->redraw != 0, false, msg->force != 0);
        return true;
    }
    // Only this button's own timer id steps the pulse; other timers pass on unhandled.
    if (msg->code == CCMSG_TIMER && msg->id == timerId)
    {
        Step();
        return true;
    }
    return false;
}

bool CCPulseButton::OnMouse(CCMouseMsg* msg)
{
    // A disabled or hidden button takes no press or release.
    if (!enabled || !IsVisibleAndShown())
        return false;
    const CCPoint point{msg->x, msg->y};
    if (msg->code == CCMSG_MOUSE_DOWN)
    {
        if (!HitTest(point))
            return false;
        // A push button turns on at the press; the other modes act only on the release.
        pressed = 1;
        if (mode == CCBUTTON_PUSH)
            SetValue(1, true, true, false);
        Invalidate(true);
        return true;
    }
    if (msg->code == CCMSG_MOUSE_UP)
    {
        if (!pressed)
            return false;
        // A push button returns to 0 wherever the release lands; the other modes act only when the
        // release is inside the button.
        if (mode == CCBUTTON_PUSH)
            SetValue(0, true, true, false);
        else if (HitTest(point))
        {
            if (mode == CCBUTTON_TOGGLE)
                SetValue(value == 0 ? 1 : 0, true, true, false);
            else if (mode == CCBUTTON_CLICK || mode == CCBUTTON_CLICK_HOVER)
            {
                // A click sets 1 and then 0 at once, so the value ends at 0.
                SetValue(1, true, false, false);
                SetValue(0, false, true, false);
            }
            else if (mode == CCBUTTON_LATCH && value == 0)
                SetValue(1, true, true, false);
        }
        pressed = 0;
        Invalidate(true);
        return true;
    }
    return false;
}

void CCPulseButton::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown() || strip == nullptr)
        return;
    // The current tint is copied first, so the scope can be given the unchanged colour when the
    // button is not hovered.
    const u8* oldTint = ctx->GetTint();
    const u8 savedTint[3] = {oldTint[0], oldTint[1], oldTint[2]};
    CCTintScope tint(ctx, hovered && CCTintIsSet(hoverTint) ? hoverTint : savedTint);
    AlphaScope alphaBack(ctx);
    const u32 a = ctx->GetAlpha();
    const CCPoint at{rect.left, rect.top};
    ctx->SetAlpha(static_cast<u8>(a * kBaseAlpha / 256));
    ctx->DrawStripFrame(strip, at, 0);
    if (value == 1)
    {
        // Context alpha 255 with level 128 draws frame 1 at 127. The on frame is drawn only while
        // the value is 1.
        ctx->SetAlpha(static_cast<u8>(level * a / 256));
        ctx->DrawStripFrame(strip, at, 1);
    }
}
