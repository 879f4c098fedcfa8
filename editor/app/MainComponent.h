#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/draw/CCDrawContext.h"

// Shows the page's offscreen image in the window.
class MainComponent : public juce::Component
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr u32 kBackgroundId = 200;

    MainComponent();
    ~MainComponent() override;
    void paint(juce::Graphics& g) override;

private:
    CCDrawContext offscreen{kWidth, kHeight};
    CCBitmap* background = nullptr;
    juce::Image image;
};
