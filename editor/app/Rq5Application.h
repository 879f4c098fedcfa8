#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class Rq5Application : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Rq5"; }
    const juce::String getApplicationVersion() override { return "1.3.04"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    Rq5Application();
    ~Rq5Application() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }

    class MainWindow;

private:
    std::unique_ptr<MainWindow> mainWindow;
};
