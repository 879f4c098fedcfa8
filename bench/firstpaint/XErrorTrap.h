#pragma once

#include <X11/Xlib.h>

// While it lives, X errors are ignored (Xlib's default handler ends the process):
// a window may be gone by the time a request about it arrives, and a damage
// object dies with its window. The handler is process-wide,
// so only one trap may live at a time.
class XErrorTrap
{
public:
    explicit XErrorTrap(Display* display) : display(display) { previous = XSetErrorHandler(&Ignore); }
    ~XErrorTrap()
    {
        // Errors of requests still under way must reach this handler, not the previous one.
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }

    Display* display;
    XErrorHandler previous = nullptr;
};
