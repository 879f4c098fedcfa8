#include "editor/app/Rq5Application.h"

#include "editor/CBackPage.h"
#include "editor/app/MainComponent.h"
#include "editor/app/QuitSignals.h"
#include "editor/app/Rq5MainWindow.h"
#include "editor/app/ToolkitBackends.h"
#include "platform/FileSizeLimitSignal.h"
#include "platform/ResourceCipher.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/draw/CCArchivePrefetch.h"
#include "toolkit/draw/CCBitmapCache.h"

namespace
{
// How often a quit kept during a modal wait looks whether the wait is over.
constexpr int kDeferredQuitPollMs = 20;
constexpr const char* kImageArchive = "Rq5.dat";

// Started by main before the framework, until the application takes it over.
std::unique_ptr<CCArchivePrefetch> earlyImagePrefetch;

// The archive, archive index and hook that the page's images are loaded with.
std::unique_ptr<CCArchivePrefetch> StartImagePrefetch()
{
    // Looked up once for the run: every image the page loads asks for the folder again.
    const std::string folder = CCGetResourceFolder();
    CCSetResourceFolder(folder);
    // The views the page does not open on read their images when first shown.
    return std::make_unique<CCArchivePrefetch>(
        folder, kImageArchive, 0, &DecipherResourceData,
        std::vector<u32>{CBackPage::kConfigPanelImageId, CBackPage::kSettingsPanelImageId});
}
} // namespace

void Rq5Application::ReadImagesAhead() { earlyImagePrefetch = StartImagePrefetch(); }

Rq5Application::Rq5Application() : imagePrefetch(std::move(earlyImagePrefetch)), deferredQuit([this] { quit(); }) {}

Rq5Application::~Rq5Application() { mainWindow.reset(); }

void Rq5Application::initialise(const juce::String&)
{
    IgnoreFileSizeLimitSignal();
    CCInitToolkit();
    if (CCBitmapCache* cache = CCGetBitmapCache())
        cache->SetKeepLoaded(1);
    CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
    // The alert icon is a PNG beside the archive on this platform.
    CCStringRegistry::Set(CCSTR_ALERT_ICON, "firmware.png");
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "com.QuobraLimited.Rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, kImageArchive);
    // The archive is read and deciphered while the window is set up; the page takes its
    // images from there, and what it did not take is freed once it is built.
    if (!imagePrefetch)
        imagePrefetch = StartImagePrefetch();
    backends = std::make_unique<ToolkitBackends>();
    quitSignals = std::make_unique<QuitSignals>([this] { systemRequestedQuit(); });
    mainWindow = std::make_unique<MainWindow>(getApplicationName(), *backends);
    imagePrefetch.reset();
}

void Rq5Application::shutdown()
{
    stopTimer();
    imagePrefetch.reset();
    mainWindow.reset();
    backends.reset();
    quitSignals.reset();
    CCExitToolkit();
}

void Rq5Application::systemRequestedQuit()
{
    deferredQuit.Request();
    if (deferredQuit.IsPending())
        startTimer(kDeferredQuitPollMs);
}

void Rq5Application::timerCallback()
{
    deferredQuit.Poll();
    if (!deferredQuit.IsPending())
        stopTimer();
}

MainComponent* Rq5Application::Host() { return mainWindow != nullptr ? &mainWindow->Host() : nullptr; }
