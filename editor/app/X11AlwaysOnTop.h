#pragma once

namespace juce
{
class Component;
}

// Keeps a window above the others through the window manager's
// _NET_WM_STATE_ABOVE state. The framework's own call re-creates the native
// window on X11, which the main window must not go through. A window not yet
// mapped gets the state as a property the manager reads when it maps it; a
// mapped one asks the manager. Does nothing for a component off the desktop.
void SetX11AlwaysOnTop(juce::Component& window, bool above);
