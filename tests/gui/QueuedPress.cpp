// Sends a left press and release to a peer's X window and returns whether both now wait in Xlib's
// own queue. The X lock is held throughout, so no other thread reads the connection between
// counting the queue and sending.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tests/gui/QueuedPress.h"

#include <cstdint>

bool QueuePressBehindReply(juce::ComponentPeer& peer, juce::Point<int> at)
{
    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return false;
    const auto window = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer.getNativeHandle()));
    // Counted before sending, so events already queued are not mistaken for the click.
    const int before = x11->xEventsQueued(display, QueuedAlready);

    XEvent event{};
    XButtonEvent& button = event.xbutton;
    button.display = display;
    button.window = window;
    button.root = x11->xRootWindow(display, x11->xDefaultScreen(display));
    button.x = at.x;
    button.y = at.y;
    button.button = Button1;
    button.same_screen = True;
    button.type = ButtonPress;
    x11->xSendEvent(display, window, False, ButtonPressMask, &event);
    button.type = ButtonRelease;
    button.state = Button1Mask;
    x11->xSendEvent(display, window, False, ButtonReleaseMask, &event);
    // The round trip reads everything the server has sent before its reply, the two synthetic
    // events included, into Xlib's queue.
    x11->xSync(display, False);
    // Two more queued events than before means both the press and the release arrived.
    return x11->xEventsQueued(display, QueuedAlready) >= before + 2;
}
