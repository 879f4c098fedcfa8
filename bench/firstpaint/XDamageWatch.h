#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

// One damage object on a window, reporting once each time its damaged region
// stops being empty; Rearm empties it again. The server frees the object with
// its window, so Forget drops it without a request once the window is gone.
class XDamageWatch
{
public:
    XDamageWatch(Display* display, Window window)
        : display(display), damage(XDamageCreate(display, window, XDamageReportNonEmpty))
    {
    }
    ~XDamageWatch()
    {
        if (damage != None)
            XDamageDestroy(display, damage);
    }
    XDamageWatch(const XDamageWatch&) = delete;
    XDamageWatch& operator=(const XDamageWatch&) = delete;

    void Rearm() { XDamageSubtract(display, damage, None, None); }
    void Forget() { damage = None; }

private:
    Display* display;
    Damage damage;
};
