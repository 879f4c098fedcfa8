#include "editor/app/DisplayCheck.h"

#include <cstdlib>

#include <xcb/xcb.h>

// A bare connection answers whether the server takes us at the cost of one round trip;
// Xlib's would also query extensions and load what the framework loads again after it.
std::string DisplayProblem()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no X display (DISPLAY is not set); the editor needs one";
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return std::string("cannot open the X display \"") + name + "\"";
    return {};
}
