#include "editor/app/DisplayCheck.h"

#include <cstdlib>

#include <X11/Xlib.h>

std::string DisplayProblem()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no X display (DISPLAY is not set); the editor needs one";
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return std::string("cannot open the X display \"") + name + "\"";
    XCloseDisplay(display);
    return {};
}
