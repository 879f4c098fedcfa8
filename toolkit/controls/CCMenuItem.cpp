/*
 * Defining the defaulted members here lets the unique_ptr see the complete CCMenuSelectorEx type.
 */
#include "toolkit/controls/CCMenuItem.h"

#include "toolkit/controls/CCMenuSelectorEx.h"

CCMenuItem::CCMenuItem() = default;
CCMenuItem::~CCMenuItem() = default;
CCMenuItem::CCMenuItem(CCMenuItem&&) noexcept = default;
CCMenuItem& CCMenuItem::operator=(CCMenuItem&&) noexcept = default;
