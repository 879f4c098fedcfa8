/*
 * A flat menu selector whose items are strings and whose value indexes them. SetItems replaces the
 * list and sets the limits. The shown text, the pop-up and the wheel all read the entry at the
 * current value. DrawControl draws the background, then the current entry.
 */
#include "toolkit/controls/CCMenuSelector.h"

#include <algorithm>

#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/controls/CCPopupMenus.h"
#include "toolkit/text/CCTextCopy.h"

CCMenuSelector::CCMenuSelector(u32 id, const CCRect& rect, u32 backgroundId, i32, i32, CCPageObject* owner,
                               u16 groupMask)
    : CCMenuSelectorBase(id, rect, backgroundId, owner, groupMask, false)
{
}

CCMenuSelector::~CCMenuSelector() = default;

void CCMenuSelector::SetItems(const char** newItems, u32 count)
{
    min = 0;
    items.clear();
    if (newItems != nullptr)
        for (u32 i = 0; i < count; ++i)
            items.emplace_back(newItems[i]);
    // Three items give max 2; an empty list leaves max at -1.
    max = static_cast<i32>(items.size()) - 1;
    range = 1;
    dirty = 1;
}

const char* CCMenuSelector::GetCurrentItemText()
{
    if (value < 0 || static_cast<size_t>(value) >= items.size())
        return "";
    return items[static_cast<size_t>(value)].c_str();
}

void CCMenuSelector::GetText(char* buffer, u32 size) { CCCopyText(buffer, size, GetCurrentItemText()); }

i32 CCMenuSelector::ChooseFromPopup() { return RunPopupMenu(items, value, rect); }

// The wheel stops at both ends of the list, also when the range reaches past
// it to hold values that have no entry.
bool CCMenuSelector::WheelStep(i32 wheelId, i32& next)
{
    if (items.empty())
        return false;
    // A wheel id of 0 or below steps forward. At value 2 of three items, 2 + 1 = 3 is clamped back
    // to 2.
    next = std::clamp(wheelId <= 0 ? value + 1 : value - 1, 0, static_cast<i32>(items.size()) - 1);
    return true;
}

void CCMenuSelector::DrawControl(CCDrawContext* ctx)
{
    // When drawContent is 0, nothing is drawn and dirty stays set.
    if (!IsVisibleAndShown() || drawContent == 0)
        return;
    dirty = 0;
    DrawBackground(ctx);
    if (!items.empty())
        ctx->DrawText(GetFont(), GetCurrentItemText(), textRect, alignment);
}
