#pragma once

#include <string>
#include <vector>

#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCPopupMenu;

// The pop-ups of the menu selectors. Each shows its menu through the installed
// pop-up backend beside targetArea (window coordinates, the selector's rectangle) and
// waits for it inside a modal scope. Both return -1 when the menu was dismissed.

// One entry per string with the result id index + 1, the selected one ticked;
// the chosen index.
i32 RunPopupMenu(const std::vector<std::string>& items, i32 selected, const CCRect& targetArea);

// Adds the items in order: a submenu holder becomes a submenu under the item's label,
// a separator a separator line, any other item an entry with the result id value + 1,
// ticked when its value is selectedValue. counter counts the entries added.
void AddPopupMenuEntries(CCPopupMenu& menu, std::vector<CCMenuItem>::const_iterator begin,
                         std::vector<CCMenuItem>::const_iterator end, i32& counter, u32 selectedValue);

// The chosen item's value.
i32 RunPopupMenuEx(const std::vector<CCMenuItem>& items, u32 selectedValue, const CCRect& targetArea);
