#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

// Tells a test script when a window can take input: it prints
// "ready title=<title> window=<X window id>" once the window the user would
// type into (the modal one when there is one, else the main window) is shown at
// its full size, painted, active and focused. A click or a key sent earlier may
// land outside a window the window manager still holds at another size, or go
// to no window at all.
class ReadyReporter : private juce::Timer
{
public:
    // The main window's content must reach the given size; a modal window's the
    // size it laid itself out at.
    ReadyReporter(juce::ResizableWindow& mainWindow, juce::Rectangle<int> mainContentSize,
                  std::function<void(const std::string&)> report);
    ~ReadyReporter() override;

    // Stops watching; for a scenario that needs the loop idle once its window is ready.
    void Stop() { stopTimer(); }

private:
    void timerCallback() override;
    juce::TopLevelWindow* Target() const;
    bool IsReady(juce::TopLevelWindow& window);

    juce::ResizableWindow& mainWindow;
    juce::Rectangle<int> mainContentSize;
    std::function<void(const std::string&)> report;
    std::set<unsigned long> reported;
    juce::uint32 lastActivationRequest = 0;
};
