#include "toolkit/CCMenuItem.h"

#include "toolkit/CCMenuSelectorEx.h"

CCMenuItem::CCMenuItem() = default;
CCMenuItem::~CCMenuItem() = default;
CCMenuItem::CCMenuItem(CCMenuItem&&) noexcept = default;
CCMenuItem& CCMenuItem::operator=(CCMenuItem&&) noexcept = default;
