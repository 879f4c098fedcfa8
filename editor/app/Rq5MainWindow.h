#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/FloatingDialogs.h"
#include "editor/app/Rq5Application.h"

class ToolkitBackends;

// The one window: native title bar with minimise and close, not resizable,
// 640 x 480 of content, centred. It is put together off the desktop and added
// once at its final size: on X11 a window already on the desktop is re-created
// when its title bar or resizability changes, and may stay at 128 x 128.
class Rq5Application::MainWindow : public juce::DocumentWindow
{
public:
    MainWindow(const juce::String& name, ToolkitBackends& backends);

    void closeButtonPressed() override;

    MainComponent& Host();

private:
    void SetAlwaysOnTop(bool above);

    FloatingDialogs floatingDialogs{*this};
    // False while the window's state cannot hold "above": neither asked for nor shown yet,
    // so that a start with "Topmost" off leaves the X server alone.
    bool stateMayHoldAbove = false;
};
