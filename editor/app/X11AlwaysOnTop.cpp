/*
 * Sets or clears a JUCE window's _NET_WM_STATE_ABOVE on its own short-lived X connection. A mapped
 * window is asked for through a _NET_WM_STATE client message to the root window, which the window
 * manager acts on. An unmapped one has its _NET_WM_STATE property rewritten, which the window
 * manager reads when the window is mapped. Without a peer, a display or a native handle the call
 * does nothing.
 */
#include "editor/app/X11AlwaysOnTop.h"

#include <memory>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct XFreeDeleter
{
    void operator()(unsigned char* data) const { XFree(data); }
};

bool IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

std::vector<Atom> ReadState(Display* display, Window window, Atom state)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    std::vector<Atom> atoms;
    // Reads at most 64 atoms; any beyond that are left in remaining and dropped.
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &raw) ==
            Success &&
        raw != nullptr)
    {
        std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
        if (type == XA_ATOM && format == 32)
        {
            // Xlib returns format-32 data as longs, so it is read as unsigned long, the width of
            // Atom.
            const auto* values = reinterpret_cast<const unsigned long*>(raw);
            atoms.assign(values, values + count);
        }
    }
    return atoms;
}
} // namespace

void SetX11AlwaysOnTop(juce::Component& window, bool above)
{
    juce::ComponentPeer* peer = window.getPeer();
    if (peer == nullptr)
        return;
    const auto handle = static_cast<Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    // A separate connection, closed on return, keeps these requests off the framework's own
    // connection.
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr || handle == 0)
        return;
    Display* d = display.get();
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom stateAbove = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);

    if (IsMapped(d, handle))
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = handle;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = above ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
        event.xclient.data.l[1] = static_cast<long>(stateAbove);
        event.xclient.data.l[2] = 0;
        event.xclient.data.l[3] = 1; // a normal application
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    else
    {
        // Every copy of the above atom is dropped and at most one added back, so other states
        // survive and repeated calls never duplicate it.
        std::vector<Atom> atoms = ReadState(d, handle, state);
        std::vector<Atom> kept;
        for (Atom a : atoms)
            if (a != stateAbove)
                kept.push_back(a);
        if (above)
            kept.push_back(stateAbove);
        XChangeProperty(d, handle, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kept.data()), static_cast<int>(kept.size()));
    }
    // Done before the framework's own connection maps the window.
    XSync(d, False);
}
