#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// While the main window floats above the others, every other window of the
// program that takes the focus (an alert, a file chooser) floats too: the
// framework knows nothing of the main window's state, and its dialogs would
// open behind it, out of sight, while the page waits for their answer.
class FloatingDialogs : private juce::FocusChangeListener
{
public:
    explicit FloatingDialogs(juce::Component& mainWindow);
    ~FloatingDialogs() override;
    FloatingDialogs(const FloatingDialogs&) = delete;
    FloatingDialogs& operator=(const FloatingDialogs&) = delete;

    void SetMainAbove(bool above) { mainAbove = above; }

private:
    void globalFocusChanged(juce::Component* focused) override;

    juce::Component& mainWindow;
    bool mainAbove = false;
};
