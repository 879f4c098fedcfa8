/*
 * Behaviour shared by the menu selectors. The text rectangle follows rect on placement and on
 * SetBounds. Pushed values are read in integer or normalised form. A press or a wheel turn inside
 * the control is handled here, while subclasses supply ChooseFromPopup and WheelStep.
 */
#include "toolkit/controls/CCMenuSelectorBase.h"

#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/draw/CCCappedBackground.h"
#include "toolkit/services/CCCursorKind.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/draw/CCTintScope.h"
#include "toolkit/params/PARAMETER_TABLE.h"

CCMenuSelectorBase::CCMenuSelectorBase(u32 id, const CCRect& rect, u32 backgroundId, CCPageObject* owner,
                                       u16 groupMask, bool pushedRawWithoutTable)
    : CControl(id, rect, 0, 0, 0, owner, groupMask), pushedRawWithoutTable(pushedRawWithoutTable)
{
    CCSetBackgroundImage(this, backgroundId);
}

void CCMenuSelectorBase::OnPlaced() { textRect = rect; }

void CCMenuSelectorBase::SetBounds(const CCRect& bounds)
{
    SetRect(bounds);
    textRect = rect;
}

u32 CCMenuSelectorBase::GetCursor(const CCPoint&) { return CCCURSOR_KIND_POINTING_HAND; }

bool CCMenuSelectorBase::OnMessage(CCMsg* msg)
{
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    PARAMETER_TABLE* table = GetParameterTable();
    // With a table, the control's id decides the form. Without one, the constructor flag decides:
    // the flat selector passes false and the tree selector passes true.
    const bool integerForm = table != nullptr ? table->IsIntegerValued(id) : pushedRawWithoutTable;
    SetValueFromMessage(integerForm ? msg->value : FromNormalised(msg->fvalue), msg->redraw != 0, false,
                        msg->force != 0);
    return true;
}

bool CCMenuSelectorBase::OnMouse(CCMouseMsg* msg)
{
    if (!enabled || !IsVisibleAndShown())
        return false;
    if (msg->code != CCMSG_MOUSE_DOWN && msg->code != CCMSG_MOUSE_WHEEL)
        return false;
    // Both a press and a wheel turn must land inside the control.
    if (!HitTest({msg->x, msg->y}))
        return false;
    if (msg->code == CCMSG_MOUSE_WHEEL)
    {
        i32 next = value;
        if (WheelStep(static_cast<i32>(msg->id), next))
            SetValue(next, true, true, true);
        // A wheel turn inside the control is consumed even when WheelStep leaves the value alone.
        return true;
    }
    // The hover object is set before the pop-up runs.
    if (CCPageManager* manager = GetManager())
        manager->SetHoverObject(this);
    const i32 chosen = ChooseFromPopup();
    // A negative result means nothing was chosen, so the value stays and nothing is invalidated.
    if (chosen >= 0)
    {
        SetValue(chosen, true, true, false);
        Invalidate(false);
    }
    return true;
}

void CCMenuSelectorBase::DrawBackground(CCDrawContext* ctx)
{
    if (background == nullptr)
        return;
    // The tint applies only when the control is hovered and hoverTint is set. The scope object
    // ends the tint when this branch returns.
    if (hovered && CCTintIsSet(hoverTint))
    {
        CCTintScope tint(ctx, hoverTint);
        CCDrawCappedBackground(ctx, background, rect, endCapWidth);
        return;
    }
    CCDrawCappedBackground(ctx, background, rect, endCapWidth);
}
