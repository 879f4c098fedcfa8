/*
 * A control that picks one entry from a list of text items, using value as the index. A mouse
 * click opens a popup menu and the wheel steps the value. Drawing shows the current item over a
 * capped background, with a hover tint. SetItems sets min, max and range from the list, and
 * textRect follows the control's rect through OnPlaced and SetBounds.
 */
#include "toolkit/CCMenuSelector.h"

#include "toolkit/CCBackgroundImage.h"
#include "toolkit/CCCappedBackground.h"
#include "toolkit/CCCursorKind.h"
#include "toolkit/CCDrawContext.h"
#include "toolkit/CCMouseMsg.h"
#include "toolkit/CCPageManager.h"
#include "toolkit/CCPopupMenus.h"
#include "toolkit/CCTextCopy.h"
#include "toolkit/CCTintScope.h"
#include "toolkit/PARAMETER_TABLE.h"

CCMenuSelector::CCMenuSelector(u32 id, const CCRect& rect, u32 backgroundId, i32, i32, CCPageObject* owner,
                               u16 groupMask)
    : CControl(id, rect, 0, 0, 0, owner, groupMask)
{
    CCSetBackgroundImage(this, backgroundId);
}

CCMenuSelector::~CCMenuSelector() = default;

void CCMenuSelector::OnPlaced() { textRect = rect; }

void CCMenuSelector::SetBounds(const CCRect& bounds)
{
    SetRect(bounds);
    textRect = rect;
}

u32 CCMenuSelector::GetCursor(const CCPoint&) { return CCCURSOR_KIND_POINTING_HAND; }

void CCMenuSelector::SetItems(const char** newItems, u32 count)
{
    min = 0;
    items.clear();
    if (newItems != nullptr)
        for (u32 i = 0; i < count; ++i)
            items.emplace_back(newItems[i]);
    // For example, three items give a max of 2. An empty list gives a max of -1, so
    // GetCurrentItemText returns "" for any value.
    max = static_cast<i32>(items.size()) - 1;
    range = 1;
    dirty = 1;
}

const char* CCMenuSelector::GetCurrentItemText()
{
    // A value outside the list shows as an empty string rather than reading past items.
    if (value < 0 || static_cast<size_t>(value) >= items.size())
        return "";
    return items[static_cast<size_t>(value)].c_str();
}

void CCMenuSelector::GetText(char* buffer, u32 size) { CCCopyText(buffer, size, GetCurrentItemText()); }

bool CCMenuSelector::OnMessage(CCMsg* msg)
{
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    PARAMETER_TABLE* table = GetParameterTable();
    // An integer-valued parameter takes the message's raw value, and any other parameter maps the
    // normalised float through FromNormalised.
    const i32 v = table != nullptr && table->IsIntegerValued(id) ? msg->value : FromNormalised(msg->fvalue);
    SetValueFromMessage(v, msg->redraw != 0, false, msg->force != 0);
    return true;
}

bool CCMenuSelector::OnMouse(CCMouseMsg* msg)
{
    if (!enabled || !IsVisibleAndShown())
        return false;
    const CCPoint point{msg->x, msg->y};
    if (msg->code == CCMSG_MOUSE_DOWN)
    {
        if (!HitTest(point))
            return false;
        if (CCPageManager* manager = GetManager())
            manager->SetHoverObject(this);
        const i32 chosen = RunPopupMenu(items, value, rect);
        // A negative result means the menu was dismissed, so the value is left unchanged.
        if (chosen >= 0)
        {
            SetValue(chosen, true, true, false);
            Invalidate(false);
        }
        return true;
    }
    if (msg->code == CCMSG_MOUSE_WHEEL)
    {
        if (!HitTest(point))
            return false;
        // A non-positive msg->id steps the value forward by one, and a positive one steps it back
        // by one.
        SetValue(static_cast<i32>(msg->id) <= 0 ? value + 1 : value - 1, true, true, true);
        return true;
    }
    return false;
}

void CCMenuSelector::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown() || drawContent == 0)
        return;
    // dirty is cleared as soon as drawing starts, even when there is no background to draw.
    dirty = 0;
    if (background != nullptr)
    {
        if (hovered && CCTintIsSet(hoverTint))
        {
            CCTintScope tint(ctx, hoverTint);
            CCDrawCappedBackground(ctx, background, rect, endCapWidth);
        }
        else
        {
            CCDrawCappedBackground(ctx, background, rect, endCapWidth);
        }
    }
    if (!items.empty())
        ctx->DrawText(GetFont(), GetCurrentItemText(), textRect, alignment);
}
