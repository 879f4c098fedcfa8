// A window with one flat menu selector over the real JUCE pop-up menus. Each press on
// the selector prints the value-changed messages its owner got and the value after the
// pop-up closed, so a script can drive it with xdotool and read the outcome.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/gui/JucePopupMenuBackend.h"
#include "tests/gui/ReadyReporter.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"

namespace
{
// This one rectangle sets the window's content size and is also handed to the ReadyReporter as its
// area.
const juce::Rectangle<int> kProbeSize{0, 0, 240, 120};
// A release later than this after a pop-up opened chooses the item under it.
constexpr juce::uint32 kQuickReleaseMs = 250;

// Each message is flushed at once, because the script reads the lines as they come.
void Say(const char* format, int value)
{
    std::printf(format, value);
    std::fflush(stdout);
}

class ProbeManager : public CCPageManager
{
public:
    ProbeManager() : CCPageManager({0, 0, 240, 120}) {}
    ~ProbeManager() override { StopFades(); }
    // Nothing is flushed here, because the component draws itself in paint.
    void FlushRect(const CCRect&) override {}
};

class ChangePrinter : public CCPageObject
{
public:
    // Only value changes are printed and taken. Every other message returns false.
    bool HandleMessage(CCMsg* msg) override
    {
        if (msg->code != CCMSG_VALUE_CHANGED)
            return false;
        Say("changed %d\n", msg->value);
        return true;
    }
};

class ProbeComponent : public juce::Component, private juce::Timer
{
public:
    // The backend is built with the component before the body runs, and SetCurrent makes it the
    // one the selector's pop-ups use. The destructor clears it again.
    ProbeComponent() : popups(*this)
    {
        setSize(kProbeSize.getWidth(), kProbeSize.getHeight());
        CCPopupMenuBackend::SetCurrent(&popups);
        // The rect is left, top, right, bottom, so the 200 by 40 box drawn in paint at 20, 20
        // covers exactly the selector. The printer is passed in, so value changes reach it.
        selector = new CCMenuSelector(1, {20, 20, 220, 60}, 0, 0, 0, &printer, 0);
        manager.AddChild(selector);
        const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
        selector->SetItems(names, 4);
        selector->Refresh();
        // A 10 ms timer is short enough to say "menu open" soon after the pop-up appears.
        startTimer(10);
    }
    ~ProbeComponent() override { CCPopupMenuBackend::SetCurrent(nullptr); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(32, 40, 48));
        g.setColour(juce::Colour(200, 180, 120));
        g.fillRect(20, 20, 200, 40);
    }

    void mouseDown(const juce::MouseEvent& e) override
    {
        // The pop-up runs modally inside this dispatch, so "closed" is printed only after it has
        // shut, with the value it left.
        Dispatch(CCMSG_MOUSE_DOWN, e);
        Say("closed %d\n", selector->value);
    }
    void mouseUp(const juce::MouseEvent& e) override { Dispatch(CCMSG_MOUSE_UP, e); }

private:
    void Dispatch(u16 code, const juce::MouseEvent& e)
    {
        CCMouseMsg m;
        m.code = code;
        m.x = e.x;
        m.y = e.y;
        manager.DispatchMessage(&m);
    }

    // Tells the script when a pop-up has opened, and when a release would no longer
    // count as the end of a quick click: this runs inside the framework's modal loop.
    void timerCallback() override
    {
        // A menu counts as open only when the toolkit's modal scope is active and JUCE also holds
        // a modal component.
        const bool open = CCModalScope::IsActive() && juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
        const juce::uint32 now = juce::Time::getMillisecondCounter();
        // The open edge is said once and starts the quick-release clock.
        if (open && !menuOpen)
        {
            Say("menu open %d\n", selector->value);
            openedAt = now;
            lateReported = false;
        }
        // The unsigned subtraction stays right when the millisecond counter wraps around. For
        // example, opened at 100 and now 400 gives 300, which is over 250, so "menu late" is said
        // once.
        if (open && !lateReported && now - openedAt > kQuickReleaseMs)
        {
            Say("menu late %d\n", selector->value);
            lateReported = true;
        }
        menuOpen = open;
    }

    JucePopupMenuBackend popups;
    ChangePrinter printer;
    ProbeManager manager;
    CCMenuSelector* selector = nullptr;
    bool menuOpen = false;
    bool lateReported = false;
    juce::uint32 openedAt = 0;
};

class ProbeWindow : public juce::DocumentWindow
{
public:
    ProbeWindow()
        : juce::DocumentWindow("Rq5 pop-up probe", juce::Colours::black, juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(true);
        setResizable(false, false);
        setContentOwned(new ProbeComponent(), true);
        setTopLeftPosition(100, 100);
        addToDesktop();
        setVisible(true);
    }
    // Closing the window quits the whole probe.
    void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }
};

class ProbeApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Rq5 pop-up probe"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override
    {
        window = std::make_unique<ProbeWindow>();
        reporter = std::make_unique<ReadyReporter>(*window, kProbeSize, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    }
    void shutdown() override
    {
        // The reporter was made for the window, so it is released before the window.
        reporter.reset();
        window.reset();
    }

private:
    std::unique_ptr<ProbeWindow> window;
    std::unique_ptr<ReadyReporter> reporter;
};
} // namespace

int main(int argc, char* argv[])
{
    const char* display = std::getenv("DISPLAY");
    // Without an X display the probe exits with status 1 before JUCE starts.
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "rq5-popup-probe: no X display\n");
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new ProbeApplication(); };
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
