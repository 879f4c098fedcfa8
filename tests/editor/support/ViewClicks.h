#pragma once

#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"

// Mouse messages at window points, as the host sends them; the window's
// top-left corner stands at (500, 300) on the screen.
inline bool SendMouseAt(CCPageManager& manager, u16 code, i32 x, i32 y, i32 dx = 0, i32 dy = 0, u32 id = 0)
{
    CCMouseMsg m;
    m.code = code;
    m.x = x;
    m.y = y;
    m.dx = dx;
    m.dy = dy;
    m.screenX = 500 + x;
    m.screenY = 300 + y;
    m.id = id;
    return manager.DispatchMessage(&m);
}

inline bool ClickAt(CCPageManager& manager, const CCRect& r)
{
    const i32 x = (r.left + r.right) / 2;
    const i32 y = (r.top + r.bottom) / 2;
    const bool handled = SendMouseAt(manager, CCMSG_MOUSE_DOWN, x, y);
    SendMouseAt(manager, CCMSG_MOUSE_UP, x, y);
    return handled;
}
