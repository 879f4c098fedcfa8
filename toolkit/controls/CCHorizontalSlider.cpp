/*
 * Handles the horizontal slider's layout, mouse input and drawing. OnPlaced derives the arrow,
 * track and label rectangles from rect. A press on an arrow steps the value by one; a press
 * elsewhere in rect captures the mouse and hides the cursor, and each captured move turns the
 * cursor delta into value steps. DrawControl records thumbX, which the release reads to put the
 * cursor back over the thumb.
 */
#include "toolkit/controls/CCHorizontalSlider.h"

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/controls/CCDragSteps.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/core/CCMouseMsg.h"

CCHorizontalSlider::CCHorizontalSlider(u32 controlId, const CCRect& r, CCPoint inset, u32 trackId, u32 thumbId,
                                       i32 minimum, i32 maximum, i32 initial, CCPageObject* ownerObject, u16 groups)
    : CCSlider(controlId, r, inset, trackId, thumbId, minimum, maximum, initial, ownerObject, groups)
{
}

void CCHorizontalSlider::OnPlaced()
{
    const CCRect& r = rect;
    // Each arrow is kArrowWidth (8) pixels wide over the full height, and the default label area
    // is the 34 by 13 corner at the bottom right.
    rightArrowRect = {r.right - kArrowWidth, r.top, r.right, r.bottom};
    leftArrowRect = {r.left, r.top, r.left + kArrowWidth, r.bottom};
    trackRect = {r.left + thumbInset.x, r.top + thumbInset.y, r.right - thumbInset.x, r.bottom - thumbInset.y};
    labelRect = {r.right - 34, r.bottom - 13, r.right, r.bottom};
}

bool CCHorizontalSlider::OnMouse(CCMouseMsg* msg)
{
    if (!enabled)
        return false;
    switch (msg->code)
    {
    case CCMSG_MOUSE_DOWN:
        return OnPress(msg);
    case CCMSG_MOUSE_MOVE:
        if (!captured)
            return false;
        return OnDragMove(msg);
    case CCMSG_MOUSE_UP:
        if (!captured)
            return false;
        SetCapture(false);
        // The cursor reappears over the thumb where the drag left it.
        pressScreenPoint.x += thumbX - thumbXAtPress;
        CCCursor::ShowAt(pressScreenPoint);
        return true;
    case CCMSG_MOUSE_WHEEL:
        return StepByWheel(msg);
    default:
        return false;
    }
}

bool CCHorizontalSlider::OnPress(CCMouseMsg* msg)
{
    const CCPoint point{msg->x, msg->y};
    // The arrows are tested before rect, so a press on an arrow steps the value and never starts a
    // drag.
    if (rightArrowRect.Contains(point))
    {
        SetValue(value + 1, true, true, true);
        return true;
    }
    if (leftArrowRect.Contains(point))
    {
        SetValue(value - 1, true, true, true);
        return true;
    }
    if (!rect.Contains(point))
        return false;
    SetCapture(true);
    pressScreenPoint = {msg->screenX, msg->screenY};
    CCCursor::HideForDrag(pressScreenPoint);
    // The release shifts the cursor by the distance between thumbX and this value.
    thumbXAtPress = thumbX;
    return true;
}

bool CCHorizontalSlider::OnDragMove(CCMouseMsg* msg)
{
    const CCPoint d = CCCursor::TakeDelta(msg);
    const i32 step = CCSliderDragStep(range, d.x);
    // With range 100, a dx of 1 gives 100 * 1 / 200 = 0.5, which truncates to 0, so no value
    // changes and the cursor is not warped back.
    if (step == 0)
    {
        CCCursor::SetDelta(d);
        return false;
    }
    SetValue(value + step, true, true, false);
    // After every counted step the pointer goes back to the press point, so the next delta is
    // measured from there.
    CCCursor::WarpTo(pressScreenPoint);
    return true;
}

void CCHorizontalSlider::DrawControl(CCDrawContext* ctx)
{
    if (background != nullptr)
        ctx->DrawBitmap(background, {trackRect.left, trackRect.top}, {0, 0}, {0, 0});
    if (thumbBitmap == nullptr)
        return;
    const i32 thumbWidth = static_cast<i32>(thumbBitmap->width);
    const i32 thumbHeight = static_cast<i32>(thumbBitmap->height);
    // With a track at left 10 and 200 wide, a thumb 20 wide and value 50 of 0..100: 200 * 0.5 - 10
    // = 90, so x is 100.
    const i32 x = CCSliderThumbX(trackRect, thumbWidth, value, min, range);
    thumbX = static_cast<u16>(x);
    ctx->DrawBitmap(thumbBitmap, {x, trackRect.top}, {0, 0}, {0, 0});
    // Only when labelFollowsThumb is set does the label rectangle move with the thumb; otherwise
    // it keeps the rectangle OnPlaced gave it.
    if (labelFollowsThumb)
        labelRect = {x, trackRect.top, x + thumbWidth + labelOffset.x, trackRect.top + thumbHeight + labelOffset.y};
}
