#include "toolkit/controls/CCPopupMenus.h"

#include <utility>

#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/controls/CCPopupMenu.h"
#include "toolkit/controls/CCPopupMenuBackend.h"

namespace
{
// The result id of the chosen entry, 0 when dismissed or when nothing can show a menu.
i32 ShowAndWait(const CCPopupMenu& menu, const CCRect& targetArea)
{
    CCPopupMenuBackend* backend = CCPopupMenuBackend::Current();
    if (backend == nullptr)
        return 0;
    CCModalScope modal;
    return backend->Show(menu, targetArea);
}
} // namespace

i32 RunPopupMenu(const std::vector<std::string>& items, i32 selected, const CCRect& targetArea)
{
    CCPopupMenu menu;
    for (size_t i = 0; i < items.size(); ++i)
        menu.AddItem(static_cast<i32>(i) + 1, items[i], true, static_cast<i64>(i) == selected);
    return ShowAndWait(menu, targetArea) - 1;
}

void AddPopupMenuEntries(CCPopupMenu& menu, std::vector<CCMenuItem>::const_iterator begin,
                         std::vector<CCMenuItem>::const_iterator end, i32& counter, u32 selectedValue)
{
    for (auto it = begin; it != end; ++it)
    {
        if (it->submenu)
        {
            CCPopupMenu sub;
            AddPopupMenuEntries(sub, it->submenu->items.cbegin(), it->submenu->items.cend(), counter, selectedValue);
            menu.AddSubMenu(it->label, std::move(sub));
            continue;
        }
        // A separator is a line only: an entry under it would choose the value 65535,
        // which the selector would clamp onto another item's value.
        if (it->value == CCMENU_SEPARATOR_VALUE)
        {
            menu.AddSeparator();
            continue;
        }
        menu.AddItem(static_cast<i32>(it->value) + 1, it->label, true, it->value == selectedValue);
        ++counter;
    }
}

i32 RunPopupMenuEx(const std::vector<CCMenuItem>& items, u32 selectedValue, const CCRect& targetArea)
{
    CCPopupMenu menu;
    i32 counter = 0;
    AddPopupMenuEntries(menu, items.cbegin(), items.cend(), counter, selectedValue);
    return ShowAndWait(menu, targetArea) - 1;
}
