#include "editor/app/Rq5MainWindow.h"

#include "editor/CCEditor.h"
#include "editor/app/MainComponent.h"
#include "editor/app/X11AlwaysOnTop.h"

Rq5Application::MainWindow::MainWindow(const juce::String& name, ToolkitBackends& backends)
    : juce::DocumentWindow(name,
                           juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                               juce::ResizableWindow::backgroundColourId),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar(true);
    auto* host = new MainComponent(backends);
    host->Editor().requestMinimise = [this] { minimiseButtonPressed(); };
    host->Editor().setAlwaysOnTop = [this](bool above) { SetAlwaysOnTop(above); };
    setContentOwned(host, true);
    setResizable(false, false);
    centreWithSize(getWidth(), getHeight());
    addToDesktop();
    // Opening applies the stored "Topmost", so the window floats from its first map on.
    host->OpenEditor();
    setVisible(true);
    // The page is whole by now: its first frame goes out with the map instead of at the
    // framework's next repaint tick.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
    stateMayHoldAbove = true;
}

void Rq5Application::MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

void Rq5Application::MainWindow::SetAlwaysOnTop(bool above)
{
    // Until it is first shown, the window is above others only if asked here.
    if (above || stateMayHoldAbove)
        SetX11AlwaysOnTop(*this, above);
    stateMayHoldAbove = stateMayHoldAbove || above;
    floatingDialogs.SetMainAbove(above);
}

MainComponent& Rq5Application::MainWindow::Host() { return *static_cast<MainComponent*>(getContentComponent()); }
