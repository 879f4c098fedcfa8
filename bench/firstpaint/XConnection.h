#pragma once

#include <X11/Xlib.h>

// Owns one connection to the X server named by $DISPLAY.
class XConnection
{
public:
    XConnection() : display(XOpenDisplay(nullptr)) {}
    ~XConnection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool IsOpen() const { return display != nullptr; }
    Display* Get() const { return display; }

private:
    Display* display;
};
