#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts a left click at the given point of the window into Xlib's queue and
// leaves the connection with nothing left to read: the click is sent to the
// window and a round trip makes Xlib read it off the socket, as any call that
// waits for a reply does. A loop that waits for the socket alone would not see
// it. Returns whether Xlib holds the click.
bool QueuePressBehindReply(juce::ComponentPeer& peer, juce::Point<int> at);
