/*
 * A JUCE application with one main window that hosts a MainComponent. initialise creates the
 * window and shutdown destroys it; the window's close button asks the application to quit rather
 * than closing only itself.
 */
#include "editor/Rq5Application.h"

#include "editor/MainComponent.h"

class Rq5Application::MainWindow : public juce::DocumentWindow
{
public:
    explicit MainWindow(const juce::String& name)
        : juce::DocumentWindow(name, juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setResizable(false, false);
        // With true, the window fits itself to the component, so the getWidth and getHeight passed
        // to centreWithSize are the component's 640 by 480.
        setContentOwned(new MainComponent(), true);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
    }

    // systemRequestedQuit leads JUCE to call shutdown, which destroys this window.
    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

Rq5Application::Rq5Application() = default;
Rq5Application::~Rq5Application() = default;

void Rq5Application::initialise(const juce::String&)
{
    mainWindow = std::make_unique<MainWindow>(getApplicationName());
}

void Rq5Application::shutdown()
{
    mainWindow.reset();
}
