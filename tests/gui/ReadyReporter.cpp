// Polls every 10 ms for the window the user would type into, and reports it once it is ready.
// Target picks the modal window's top level, or else the main window. IsReady checks, in order,
// that the window is shown, that the X server's size matches its bounds, and that the main content
// has its size. It then requires activation and focus, asking for them again at most every 500 ms,
// and finally paints. timerCallback reports each X window id only once.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tests/gui/ReadyReporter.h"

#include <cstdint>
#include <string>

namespace
{
unsigned long WindowId(juce::ComponentPeer& peer)
{
    // The peer's native handle on X11 is the X window id, carried in a pointer.
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(peer.getNativeHandle()));
}

constexpr int kPollMs = 10;
// A window manager drops an activation request that comes before it has taken the window.
constexpr juce::uint32 kActivationRetryMs = 500;

// The window's size as the X server has it, which is what a click lands in.
juce::Rectangle<int> ServerSize(juce::ComponentPeer& peer)
{
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr ||
        !juce::X11Symbols::getInstance()->xGetGeometry(display, WindowId(peer), &root, &x, &y,
                                                       &width, &height, &border, &depth))
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}
} // namespace

ReadyReporter::ReadyReporter(juce::ResizableWindow& mainWindow, juce::Rectangle<int> mainContentSize,
                             std::function<void(const std::string&)> report)
    : mainWindow(mainWindow), mainContentSize(mainContentSize), report(std::move(report))
{
    // Polling starts at construction, so the report can come as soon as the event loop runs.
    startTimer(kPollMs);
}

ReadyReporter::~ReadyReporter() { stopTimer(); }

juce::TopLevelWindow* ReadyReporter::Target() const
{
    // A modal component whose top level is not a TopLevelWindow gives nullptr, which timerCallback
    // skips.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        return dynamic_cast<juce::TopLevelWindow*>(modal->getTopLevelComponent());
    return &mainWindow;
}

bool ReadyReporter::IsReady(juce::TopLevelWindow& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || !window.isShowing())
        return false;
    const juce::Rectangle<int> size = ServerSize(*peer);
    // An empty size means the geometry query failed. Both rectangles sit at 0,0, so only width and
    // height are compared.
    if (size.isEmpty() || size != window.getLocalBounds())
        return false;
    if (&window == &mainWindow)
    {
        auto* content = mainWindow.getContentComponent();
        if (content == nullptr || content->getLocalBounds() != mainContentSize)
            return false;
    }
    if (!window.isActiveWindow() || !peer->isFocused())
    {
        const juce::uint32 now = juce::Time::getMillisecondCounter();
        // Unsigned subtraction stays right across a counter wrap. With a request at 1000 ms, a
        // check at 1300 waits, and one at 1500 asks again. Zero means no request yet for this
        // window.
        if (lastActivationRequest == 0 || now - lastActivationRequest >= kActivationRetryMs)
        {
            lastActivationRequest = now;
            window.toFront(true);
        }
        return false;
    }
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus on a component inside another window means keys would go there.
    if (focused != nullptr && focused != &window && !window.isParentOf(focused))
        return false;
    // The window is painted before the report, so a click after it hits drawn content.
    peer->performAnyPendingRepaintsNow();
    return true;
}

void ReadyReporter::timerCallback()
{
    juce::TopLevelWindow* window = Target();
    if (window == nullptr || window->getPeer() == nullptr)
        return;
    const unsigned long id = WindowId(*window->getPeer());
    // Already reported windows are skipped before IsReady, so they are never raised or activated
    // again.
    if (reported.count(id) != 0 || !IsReady(*window))
        return;
    reported.insert(id);
    // Cleared so the next window, such as a modal one, gets its first activation request at once.
    lastActivationRequest = 0;
    report("ready title=" + window->getName().toStdString() + " window=" + std::to_string(id));
}
