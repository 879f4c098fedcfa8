#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/CCTypes.h"

// Shows the page's offscreen image in the window.
class MainComponent : public juce::Component
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    MainComponent();
    void paint(juce::Graphics& g) override;

private:
    // Rows top-down, bytes R, G, B, X: the layout of the page's offscreen.
    std::vector<u8> offscreen;
    juce::Image image;
};
