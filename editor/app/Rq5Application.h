#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/DeferredQuit.h"

class CCArchivePrefetch;
class MainComponent;
class QuitSignals;
class ToolkitBackends;

class Rq5Application : public juce::JUCEApplication, private juce::Timer
{
public:
    // Starts reading the page's images before the framework starts; the application
    // constructed next takes the reading over (without it, initialise starts one).
    static void ReadImagesAhead();

    Rq5Application();
    ~Rq5Application() override;

    const juce::String getApplicationName() override { return "Rq5"; }
    const juce::String getApplicationVersion() override { return "1.3.04"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String&) override {}
    // Also the close button, the page's quit button, SIGTERM and SIGINT. During
    // a modal wait the quit is carried out when the wait has ended.
    void systemRequestedQuit() override;

    class MainWindow;

    // The window's content; null before initialise and after shutdown.
    MainComponent* Host();

private:
    void timerCallback() override;

    // Lives until the page is built.
    std::unique_ptr<CCArchivePrefetch> imagePrefetch;
    std::unique_ptr<ToolkitBackends> backends;
    std::unique_ptr<QuitSignals> quitSignals;
    DeferredQuit deferredQuit;
    std::unique_ptr<MainWindow> mainWindow;
};
