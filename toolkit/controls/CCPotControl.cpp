/*
 * Runs a rotary knob. The constructor fetches an image strip sized to the rectangle less
 * knobOffsetX, drawing picks the frame for the value, and the mouse handlers turn presses and
 * moves into values. The shared dragMode decides how a captured move is handled: either through
 * the angle path (AngleFromPoint, the guard, then FromNormalised) or through cursor deltas with
 * the cursor warped back to the press point. A press must capture the mouse first, because moves
 * and the release are ignored without capture.
 */
#include "toolkit/controls/CCPotControl.h"

#include <cmath>

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/controls/CCDragSteps.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCMouseMsg.h"

CCPotControl::CCPotControl(u32 controlId, const CCRect& r, i32 minimum, i32 maximum, u32 stripId, i32 initial,
                           u8 hasAlpha, CCPageObject* ownerObject, u16 groups, i32 offsetX)
    : CControl(controlId, r, minimum, maximum, initial, ownerObject, groups), knobOffsetX(offsetX)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    if (stripId != 0 && cache != nullptr)
    {
        // Frames are as wide as the rectangle less knobOffsetX, cut to u16; a 60-wide rectangle
        // with offset 10 asks for 50-pixel frames.
        const u16 frameWidth = static_cast<u16>(r.right - knobOffsetX - r.left);
        strip = cache->GetImageStripByWidth(stripId, frameWidth, hasAlpha);
        if (strip != nullptr)
            frameCount = strip->frameCount;
    }
}

CCPotControl::~CCPotControl()
{
    CCReleaseImage(strip);
}

void CCPotControl::OnPlaced() { labelRect = {rect.left + 1, rect.bottom - 12, rect.right, rect.bottom}; }

u32 CCPotControl::GetCursor(const CCPoint&)
{
    // A disabled knob asks for cursor 0; otherwise the cursor depends only on the shared drag
    // mode, not on the point.
    if (!enabled)
        return 0;
    if (dragMode == dragRotary)
        return 303;
    if (dragMode == dragVertical)
        return 302;
    return 304;
}

bool CCPotControl::OnMessage(CCMsg* msg)
{
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    // The normalised fvalue is mapped onto min..max, and the message's redraw flag is passed for
    // both of the first two flags.
    const i32 v = FromNormalised(msg->fvalue);
    SetValueFromMessage(v, msg->redraw != 0, msg->redraw != 0, msg->force != 0);
    return true;
}

bool CCPotControl::OnMouse(CCMouseMsg* msg)
{
    if (!enabled)
        return false;
    switch (msg->code)
    {
    case CCMSG_MOUSE_DOWN:
        return OnPress(msg);
    case CCMSG_MOUSE_UP:
        if (!captured)
            return false;
        // Releasing the capture ends the drag; the cursor hidden at the press is shown again at
        // pressScreenPoint.
        SetCapture(false);
        CCCursor::ShowAt(pressScreenPoint);
        return true;
    case CCMSG_MOUSE_MOVE:
        if (!captured)
            return false;
        if (dragMode == dragRotary)
            return OnRotaryMove({msg->x, msg->y});
        return OnDragMove(msg);
    case CCMSG_MOUSE_WHEEL:
        return StepByWheel(msg);
    default:
        return false;
    }
}

bool CCPotControl::OnPress(CCMouseMsg* msg)
{
    CCPoint point{msg->x, msg->y};
    if (!rect.Contains(point))
        return false;
    // Capture is taken before the mode-specific setup, so the following moves and the release
    // reach this control.
    SetCapture(true);
    if (dragMode == dragVertical || dragMode == dragHorizontal)
    {
        pressScreenPoint = {msg->screenX, msg->screenY};
        CCCursor::HideForDrag(pressScreenPoint);
    }
    else if (dragMode == dragRotary)
    {
        // The press angle seeds lastAngle, so the first move's direction is judged against the
        // press point; a press on the centre keeps the previous lastAngle.
        const f32 angle = AngleFromPoint(point);
        if (!std::isnan(angle))
            lastAngle = angle;
        // The guard starts fresh with each press.
        guardState = 0;
    }
    return true;
}

// Reported as not handled, so the page manager offers the move to the tree as well.
bool CCPotControl::OnRotaryMove(const CCPoint& windowPoint)
{
    CCPoint point = windowPoint;
    const f32 angle = AngleFromPoint(point);
    // On the centre there is no angle to turn to; a NaN must never become a value.
    if (std::isnan(angle))
        return false;
    // lastAngle is updated before the guard is asked, so even a refused move becomes the reference
    // for the next one.
    const bool decreasing = CCPotIsDecreasing(angle, lastAngle);
    lastAngle = angle;
    if (!CCPotGuardAllows(guardState, lastTurn, decreasing, sweepStart, sweepEnd))
        return false;
    // A raw-value knob still maps its sweep onto min..max.
    const u8 raw = rawValueMode;
    // rawValueMode is cleared only around this one conversion and restored at once, so the knob's
    // other uses keep their mode.
    rawValueMode = 0;
    const i32 v = FromNormalised(angle);
    rawValueMode = raw;
    SetValue(v, true, true, true);
    return false;
}

bool CCPotControl::OnDragMove(CCMouseMsg* msg)
{
    if (dragMode != dragVertical && dragMode != dragHorizontal)
        return true;
    // In vertical mode the step depends on the range and the delta; in horizontal mode it depends
    // on the delta and a threshold of 4.
    const CCPoint d = CCCursor::TakeDelta(msg);
    const i32 step =
        dragMode == dragVertical ? CCVerticalDragStep(range, d) : CCHorizontalDragStep(d, horizontalStepThreshold);
    // A move too small for a step gives its delta back to the cursor, so small moves add up until
    // one does step.
    if (step == 0)
    {
        CCCursor::SetDelta(d);
        return true;
    }
    // The cursor goes back to the press point after each step, so a long drag never runs into the
    // screen edge.
    CCCursor::WarpTo(pressScreenPoint);
    SetValue(value + step, true, true, true);
    return true;
}

f32 CCPotControl::AngleFromPoint(CCPoint& point)
{
    // The point is changed in place, which callers see.
    point.x -= rect.left;
    point.y -= rect.top;
    const CCPoint centre{rect.Width() / 2, rect.Height() / 2};
    // The turn is taken from the centre minus the point; a point on the exact centre gives NaN,
    // which returns before lastTurn is touched.
    const f32 turn = CCPotTurn(centre.x - point.x, centre.y - point.y);
    if (std::isnan(turn))
        return turn;
    lastTurn = turn;
    // With the defaults, (turn − 0.1) × 1.25 maps a turn of 0.1 to 0, 0.5 to 0.5 and 0.9 to 1.0;
    // turns outside the sweep fall below 0 or above 1.
    return (lastTurn - sweepStart) * sweepScale;
}

void CCPotControl::DrawControl(CCDrawContext* ctx)
{
    if (strip == nullptr)
        return;
    // The frame is chosen from frameCount, the value and min..max, and drawn knobOffsetX to the
    // right of the rectangle's left edge.
    ctx->DrawStripFrame(strip, {rect.left + knobOffsetX, rect.top}, CCPotFrame(frameCount, value, min, max));
}
