/*
 * Handles the input and drawing side of CControl. Hit testing yields to descendant controls. Mouse
 * handling tracks hover, answers hit queries and turns a double click into a reset followed by a
 * press before OnMouse sees it. Draw clips the subclass drawing and the overlay to the rectangle,
 * then draws the optional value label. Enable, show and group-mask changes are mirrored onto the
 * linked text field.
 */
#include "toolkit/controls/CControl.h"

#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{

// Predicate for FindDescendant. The context is the CCPoint being tested.
bool ControlHitsPoint(void* ctx, CCPageObject* obj)
{
    auto* control = dynamic_cast<CControl*>(obj);
    return control != nullptr && control->HitTest(*static_cast<const CCPoint*>(ctx));
}
}

bool CControl::HitTest(const CCPoint& p)
{
    CCPoint point = p;
    // A point over a nested control belongs to that control, so this one reports a miss.
    if (FindDescendant(&ControlHitsPoint, &point))
        return false;
    return CCPageObject::HitTest(p);
}

bool CControl::HandleMouse(CCMouseMsg* msg)
{
    // A disabled control still sees moves, so its hover flag can clear.
    if (!enabled && msg->code != CCMSG_MOUSE_MOVE)
        return false;
    if (!IsVisibleAndShown())
        return false;
    const CCPoint point{msg->x, msg->y};
    if (msg->code == CCMSG_MOUSE_MOVE)
    {
        const bool hit = HitTest(point);
        hovered = hit ? 1 : 0;
        // Controls with CCID_NONE never become the hover object. The capture keeps it even outside
        // its rectangle.
        if (id != CCID_NONE && (hit || captured))
        {
            CCPageManager* manager = GetManager();
            if (manager != nullptr && manager->hover != this)
                manager->SetHoverObject(this);
        }
    }
    else if (msg->code == CCMSG_MOUSE_HIT_QUERY)
    {
        if (HitTest(point))
        {
            msg->source = this;
            return true;
        }
    }
    else if (msg->code == CCMSG_MOUSE_DOUBLE_CLICK && HitTest(point))
    {
        OnDoubleClick(point);
        // After the reset, the event goes on to OnMouse as an ordinary press.
        msg->code = CCMSG_MOUSE_DOWN;
    }
    // Only the capture can meet a message it declined a second time.
    CCPageManager* manager = captured ? GetManager() : nullptr;
    const bool result = manager != nullptr && manager->declinedCapture == this ? false : OnMouse(msg);
    // Draw records hoverDrawn, so a redraw happens only when the hover flag differs from what is
    // on screen.
    if (hoverDrawn != hovered)
        Invalidate(true);
    return result;
}

void CControl::SetEnabled(bool isEnabled, u8 newAlpha)
{
    CCPageObject::SetEnabled(isEnabled, newAlpha);
    if (linkedTextCtrl != nullptr)
        linkedTextCtrl->SetEnabled(isEnabled, newAlpha);
}

void CControl::SetShown(bool isShown)
{
    CCPageObject::SetShown(isShown);
    if (linkedTextCtrl != nullptr)
        linkedTextCtrl->SetShown(isShown);
}

void CControl::ModifyGroupMask(u16 set, u16 clear)
{
    CCPageObject::ModifyGroupMask(set, clear);
    if (linkedTextCtrl != nullptr)
        linkedTextCtrl->ModifyGroupMask(set, clear);
}

void CControl::Draw(CCDrawContext* ctx)
{
    ctx->PushClip();
    ctx->IntersectClip(rect);
    DrawControl(ctx);
    if (overlayBitmap != nullptr)
    {
        // The overlay is drawn at the top-left corner, sized to the control's rectangle, inside
        // the same clip.
        ctx->DrawBitmap(overlayBitmap, {rect.left, rect.top}, {0, 0},
                        {rect.right - rect.left, rect.bottom - rect.top});
    }
    ctx->PopClip();

    PARAMETER_TABLE* table = GetParameterTable();
    // The label is drawn only when no linked field shows the text and a label buffer exists.
    if (showValueLabel && linkedTextCtrl == nullptr && labelText != nullptr && table != nullptr)
    {
        ctx->PushClip();
        ctx->IntersectClip(labelRect);
        // The display text is fetched again on each draw, so the label follows the parameter.
        table->GetDisplayText(id, labelText, 0, 0);
        ctx->DrawText(GetFont(), labelText, labelRect, CCALIGN_CENTER);
        ctx->PopClip();
    }
    hoverDrawn = hovered;
}

void CControl::SetOverlayBitmap(u32 bitmapId)
{
    // A nonzero id loads a bitmap only when none is set. A different id given while one is set is
    // ignored. Id 0 clears the bitmap.
    if (bitmapId != 0)
    {
        if (overlayBitmap != nullptr)
            return;
        CCBitmapCache* cache = CCGetBitmapCache();
        overlayBitmap = cache != nullptr ? cache->GetBitmap(bitmapId, 0) : nullptr;
        Invalidate(false);
        return;
    }
    if (overlayBitmap == nullptr)
        return;
    overlayBitmap = nullptr;
    Invalidate(false);
}

bool CControl::StepByWheel(const CCMouseMsg* msg)
{
    // Uses the plain rectangle, not HitTest, so nested controls do not block the wheel.
    if (!rect.Contains({msg->x, msg->y}))
        return false;
    // An id of 0 or below steps down. SetValueCore clamps the result to the limits.
    SetValue(value + (static_cast<i32>(msg->id) > 0 ? 1 : -1), true, true, true);
    return true;
}
