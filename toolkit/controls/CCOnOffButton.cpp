/*
 * A two-state button driven by presses, releases and its mode. A press marks it pressed. A release
 * applies the mode's action only when it lands inside the button. Moves track hover only in the
 * click-hover mode or when a hover tint is set. CurrentFrame picks the strip frame from the press,
 * value and hover state, and DrawControl tints it while the button is pressed or hovered.
 */
#include "toolkit/controls/CCOnOffButton.h"

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/services/CCCursorKind.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/draw/CCTintScope.h"

CCOnOffButton::CCOnOffButton(u32 id, const CCPoint& pos, u32 stripId, u16 frameCount, u32 mode, i32 value,
                             u8 hasAlpha, CCPageObject* owner, u16 groupMask)
    : CControl(id, CCRect{0, 0, 0, 0}, 0, 1, value, owner, groupMask), mode(mode)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    if (stripId == 0 || cache == nullptr)
        return;
    strip = cache->GetImageStripByCount(stripId, frameCount, hasAlpha);
    if (strip != nullptr)
        SetRect({pos.x, pos.y, pos.x + strip->frameWidth, pos.y + static_cast<i32>(strip->height)});
}

CCOnOffButton::CCOnOffButton(u32 id, const CCRect& rect, u32 stripId, u32 mode, i32 value, u8 hasAlpha,
                             CCPageObject* owner, u16 groupMask)
    : CControl(id, rect, 0, 1, value, owner, groupMask), mode(mode)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    if (stripId != 0 && cache != nullptr)
        strip = cache->GetImageStripByWidth(stripId, static_cast<u16>(rect.right - rect.left), hasAlpha);
}

CCOnOffButton::~CCOnOffButton()
{
    CCReleaseImage(strip);
}

void CCOnOffButton::OnEnabledChanged(bool isEnabled)
{
    if (isEnabled)
        return;
    // Disabling clears the hover so the button does not stay lit.
    mouseOver = 0;
    Invalidate(false);
}

u32 CCOnOffButton::GetCursor(const CCPoint&) { return CCCURSOR_KIND_POINTING_HAND; }

// With a 4-frame strip, push and click buttons show frame 3 while pressed and frame 2 otherwise.
// The other modes show the last frame while pressed, frame 0 when the value is nonzero or a
// click-hover button is hovered, and frame 1 otherwise.
u32 CCOnOffButton::CurrentFrame() const
{
    const u32 n = strip != nullptr ? strip->frameCount : 0;
    const u32 pressedFrame = n > 0 ? n - 1 : 0;
    if (mode == CCBUTTON_PUSH || mode == CCBUTTON_CLICK)
        return pressed ? pressedFrame : (n >= 2 ? n - 2 : 0);
    if (pressed)
        return pressedFrame;
    if (value != 0)
        return 0;
    if (mode == CCBUTTON_CLICK_HOVER && mouseOver)
        return 0;
    return 1;
}

bool CCOnOffButton::OnMessage(CCMsg* msg)
{
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    SetValueFromMessage(FromNormalised(msg->fvalue), msg->redraw != 0, true, msg->force != 0);
    return true;
}

bool CCOnOffButton::OnMouse(CCMouseMsg* msg)
{
    if (!enabled || !IsVisibleAndShown())
        return false;
    const CCPoint point{msg->x, msg->y};
    switch (msg->code)
    {
    case CCMSG_MOUSE_DOWN:
        if (!HitTest(point))
            return false;
        // A press clears mouseOver, so a hover frame never shows during the press.
        pressed = 1;
        mouseOver = 0;
        // A push button goes to 1 on the press and back to 0 on any release, inside or out.
        if (mode == CCBUTTON_PUSH)
            SetValue(1, true, true, false);
        if (strip != nullptr)
            Invalidate(true);
        return true;
    case CCMSG_MOUSE_UP:
        if (!pressed)
            return false;
        if (mode == CCBUTTON_PUSH)
            SetValue(0, true, true, false);
        // Toggle, click and latch act only when the release lands inside the button.
        if (HitTest(point))
        {
            if (mode == CCBUTTON_TOGGLE)
                SetValue(value == 0 ? 1 : 0, true, true, false);
            else if (mode == CCBUTTON_CLICK || mode == CCBUTTON_CLICK_HOVER)
            {
                mouseOver = 0;
                // Click modes pulse the value to 1 and straight back to 0, so the value rests at 0
                // after each click.
                SetValue(1, true, false, false);
                SetValue(0, false, true, false);
            }
            else if (mode == CCBUTTON_LATCH && value == 0)
                SetValue(1, true, true, false);
        }
        pressed = 0;
        mouseOver = 0;
        if (strip != nullptr)
            Invalidate(true);
        return true;
    case CCMSG_MOUSE_MOVE:
        if (mode == CCBUTTON_CLICK_HOVER || CCTintIsSet(hoverTint))
        {
            const u8 over = HitTest(point) ? 1 : 0;
            const bool changed = over != mouseOver;
            mouseOver = over;
            if (strip != nullptr && changed)
                Invalidate(true);
        }
        // A move always returns false, so the message stays available to others.
        return false;
    default:
        return false;
    }
}

void CCOnOffButton::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown() || strip == nullptr)
        return;
    static constexpr u8 kNoTint[3] = {0, 0, 0};
    // The hover tint is used while the button is pressed or hovered; otherwise an all-zero tint is
    // passed.
    CCTintScope tint(ctx, pressed || mouseOver ? hoverTint : kNoTint);
    ctx->DrawStripFrame(strip, {rect.left, rect.top}, CurrentFrame());
}
