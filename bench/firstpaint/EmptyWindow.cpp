// The peer of the editor's first paint: an empty window of the editor's size, built
// and shown as the editor's main window is (native title bar with minimise and close,
// not resizable, centred, put together off the desktop and added once).
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class EmptyWindow : public juce::DocumentWindow
{
public:
    EmptyWindow()
        : juce::DocumentWindow("Empty window",
                               juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                                   juce::ResizableWindow::backgroundColourId),
                               juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(true);
        auto* content = new juce::Component();
        content->setSize(640, 480);
        setContentOwned(content, true);
        setResizable(false, false);
        centreWithSize(getWidth(), getHeight());
        addToDesktop();
        setVisible(true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class EmptyWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty window"; }
    const juce::String getApplicationVersion() override { return "0.1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override { window = std::make_unique<EmptyWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<EmptyWindow> window;
};
}

int main(int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* {
        return new EmptyWindowApplication();
    };
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
