#pragma once

#include <memory>
#include <string>

#include "toolkit/core/CCTypes.h"

class CCMenuSelectorEx;

constexpr u32 CCMENU_ITEM = 0;
constexpr u32 CCMENU_SUBMENU = 1;
constexpr u32 CCMENU_SEPARATOR = 2;

constexpr u32 CCMENU_MAX_ITEM_VALUE = 61439;
constexpr u32 CCMENU_SEPARATOR_VALUE = 65535;

// One entry of a hierarchical menu selector. An entry with a submenu holder opens
// that submenu and is never chosen itself.
struct CCMenuItem
{
    CCMenuItem();
    ~CCMenuItem();
    CCMenuItem(CCMenuItem&&) noexcept;
    CCMenuItem& operator=(CCMenuItem&&) noexcept;

    u32 value = 0;
    std::string label;
    std::string shortLabel;
    std::unique_ptr<CCMenuSelectorEx> submenu;
};
