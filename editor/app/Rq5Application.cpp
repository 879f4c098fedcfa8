#include "editor/app/Rq5Application.h"

#include "editor/app/MainComponent.h"
#include "platform/ResourceCipher.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"

// Built off the desktop and put there once, at its final size and place: a change of
// title bar or resizability on the desktop re-creates the X window, which is then
// mapped at once at its minimum size, where the window manager may keep it.
class Rq5Application::MainWindow : public juce::DocumentWindow
{
public:
    explicit MainWindow(const juce::String& name)
        : juce::DocumentWindow(name,
                               juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                               juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(true);
        setResizable(false, false);
        setContentOwned(new MainComponent(), true);
        centreWithSize(getWidth(), getHeight());
        addToDesktop();
        setVisible(true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

Rq5Application::Rq5Application() = default;
Rq5Application::~Rq5Application() = default;

void Rq5Application::initialise(const juce::String&)
{
    CCInitToolkit();
    if (CCBitmapCache* cache = CCGetBitmapCache())
        cache->SetKeepLoaded(1);
    CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
    // The alert icon is a PNG beside the archive on this platform.
    CCStringRegistry::Set(CCSTR_ALERT_ICON, "firmware.png");
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "com.QuobraLimited.Rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
    mainWindow = std::make_unique<MainWindow>(getApplicationName());
}

void Rq5Application::shutdown()
{
    mainWindow.reset();
    CCExitToolkit();
}
