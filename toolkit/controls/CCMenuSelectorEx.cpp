/*
 * A tree menu selector. Each item carries its own value, and an item with a submenu holds a nested
 * CCMenuSelectorEx whose items form the next level. AddItem builds the tree. FindIn searches it
 * depth first for labels, and StepIn moves a value within the list that holds it, skipping
 * submenus and separators. GetText, DrawControl and the wheel all go through these two searches.
 */
#include "toolkit/controls/CCMenuSelectorEx.h"

#include <algorithm>
#include <memory>

#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/controls/CCPopupMenus.h"
#include "toolkit/text/CCTextCopy.h"

namespace
{
// Returns the first match in depth-first order. An entry with a submenu is never matched by its
// own value, only through its children.
const char* FindIn(const std::vector<CCMenuItem>& list, u32 itemValue, bool preferShort)
{
    for (const CCMenuItem& item : list)
    {
        if (item.submenu)
        {
            if (const char* found = FindIn(item.submenu->items, itemValue, preferShort))
                return found;
            continue;
        }
        if (item.value == itemValue)
            return preferShort && !item.shortLabel.empty() ? item.shortLabel.c_str() : item.label.c_str();
    }
    return nullptr;
}

// Separators hold CCMENU_SEPARATOR_VALUE (65535), above the item cap of 61439.
bool Selectable(const CCMenuItem& item) { return !item.submenu && item.value != CCMENU_SEPARATOR_VALUE; }

// Returns true once the value is found, even when no selectable neighbour exists. On the last
// item, a forward step therefore reports success and leaves itemValue unchanged.
bool StepIn(const std::vector<CCMenuItem>& list, u32& itemValue, bool forward)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        const CCMenuItem& item = list[i];
        if (item.submenu)
        {
            if (StepIn(item.submenu->items, itemValue, forward))
                return true;
            continue;
        }
        if (item.value != itemValue)
            continue;
        if (forward)
        {
            for (size_t j = i + 1; j < list.size(); ++j)
                if (Selectable(list[j]))
                {
                    itemValue = list[j].value;
                    break;
                }
        }
        else
        {
            // Counts j down from i - 1 to 0; the test-then-decrement form stops at 0 without
            // wrapping the unsigned index.
            for (size_t j = i; j-- > 0;)
                if (Selectable(list[j]))
                {
                    itemValue = list[j].value;
                    break;
                }
        }
        return true;
    }
    return false;
}
} // namespace

CCMenuSelectorEx::CCMenuSelectorEx() = default;

CCMenuSelectorEx::CCMenuSelectorEx(u32 id, const CCRect& rect, u32 backgroundId, i32, i32, CCPageObject* owner,
                                   u16 groupMask)
    : CCMenuSelectorBase(id, rect, backgroundId, owner, groupMask, true)
{
}

CCMenuSelectorEx::~CCMenuSelectorEx() = default;

CCMenuSelectorEx* CCMenuSelectorEx::AddItem(const char* label, u32 itemValue, u32 kind, const char* shortLabel)
{
    CCMenuItem item;
    // Any kind other than a separator or a submenu is treated as a plain item.
    if (kind == CCMENU_SEPARATOR)
        item.value = CCMENU_SEPARATOR_VALUE;
    else if (kind == CCMENU_SUBMENU)
    {
        item.value = itemValue;
        item.submenu = std::make_unique<CCMenuSelectorEx>();
    }
    else
        item.value = std::min(itemValue, CCMENU_MAX_ITEM_VALUE);
    item.label = label != nullptr ? label : "";
    item.shortLabel = shortLabel != nullptr ? shortLabel : "";
    // The pointer is taken before the move, and moving the unique_ptr keeps the holder at the same
    // address.
    CCMenuSelectorEx* holder = item.submenu.get();
    items.push_back(std::move(item));
    // max covers every possible item value; min is left as it was.
    max = static_cast<i32>(CCMENU_MAX_ITEM_VALUE);
    dirty = 1;
    return holder;
}

void CCMenuSelectorEx::Clear()
{
    items.clear();
    dirty = 1;
}

const char* CCMenuSelectorEx::FindItemText(u32 itemValue, bool preferShort)
{
    return FindIn(items, itemValue, preferShort);
}

bool CCMenuSelectorEx::StepValue(u32& itemValue, bool forward) { return StepIn(items, itemValue, forward); }

void CCMenuSelectorEx::GetText(char* buffer, u32 size)
{
    const char* text = FindItemText(static_cast<u32>(value), false);
    CCCopyText(buffer, size, text != nullptr ? text : "");
}

i32 CCMenuSelectorEx::ChooseFromPopup()
{
    // An empty tree returns -1 without opening a pop-up.
    return items.empty() ? -1 : RunPopupMenuEx(items, static_cast<u32>(value), rect);
}

// A value that matches no item stays where it is.
bool CCMenuSelectorEx::WheelStep(i32 wheelId, i32& next)
{
    u32 v = static_cast<u32>(value);
    // Here a negative wheel id steps forward. The flat selector steps forward on an id of 0 or
    // below.
    if (!StepValue(v, wheelId < 0))
        return false;
    next = static_cast<i32>(v);
    return true;
}

void CCMenuSelectorEx::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown())
        return;
    dirty = 0;
    DrawBackground(ctx);
    // Drawing prefers the short label, while GetText uses the full one. A value with no item draws
    // only the background.
    const char* text = FindItemText(static_cast<u32>(value), true);
    if (text != nullptr && drawContent != 0)
        ctx->DrawText(GetFont(), text, textRect, alignment);
}
