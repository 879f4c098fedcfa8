#pragma once

#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCPopupMenu;

// The platform side of the pop-up menus. Show runs on the main thread and returns
// only when the menu has closed.
class CCPopupMenuBackend
{
public:
    virtual ~CCPopupMenuBackend() = default;

    // Shows the menu beside targetArea (window coordinates, the control that opened it)
    // rather than under the pointer, so that the release of the opening press cannot land
    // on an entry. The chosen entry's result id; 0 when the menu was dismissed.
    virtual i32 Show(const CCPopupMenu& menu, const CCRect& targetArea) = 0;

    // Null until the application installs one; without a backend every menu counts as dismissed.
    static CCPopupMenuBackend* Current();
    // The backend must stay alive until it is replaced or removed with null.
    static void SetCurrent(CCPopupMenuBackend* backend);
};
