/*
 * Top-level test component whose window is a ScaledWindowPeer built with the given desktop scale.
 * Peer() casts getPeer(), so it is meaningful only once the component is on the desktop.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/app/support/ScaledWindowPeer.h"

// A top-level component whose window is a ScaledWindowPeer.
class ScaledTestWindow : public juce::Component
{
public:
    explicit ScaledTestWindow(double desktopScale) : desktopScale(desktopScale) {}

    ScaledWindowPeer& Peer() { return *static_cast<ScaledWindowPeer*>(getPeer()); }

private:
    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override
    {
        return new ScaledWindowPeer(*this, styleFlags, desktopScale);
    }

    const double desktopScale;
};
