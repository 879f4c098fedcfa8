// Opens a real window, runs the one scenario named on the command line and
// prints each outcome as a line on standard output for the end-to-end tests.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/gui/JuceAlertResponder.h"
#include "platform/gui/JuceNativeEditFields.h"
#include "platform/gui/JuceTimerBackend.h"
#include "tests/gui/CountingTimerBackend.h"
#include "tests/gui/ProbePage.h"
#include "tests/gui/QueuedPress.h"
#include "tests/gui/ReadyReporter.h"
#include "toolkit/services/CCEditCtrl.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/services/CCSystem.h"
#include "toolkit/time/CCTimerSet.h"

namespace
{
constexpr u32 kFieldId = 7;
constexpr u16 kOneShotTimer = 1;
constexpr u16 kRepeatingTimer = 2;
const juce::Rectangle<int> kHostSize{0, 0, 640, 480};

// Flushed at once: the test reads the lines while the probe still runs.
void Report(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class VBlankCounter : public juce::ComponentPeer::VBlankListener
{
public:
    void onVBlank() override
    {
        if (++calls == 3)
            onThird();
    }

    std::function<void()> onThird;

private:
    int calls = 0;
};

class ProbeHost : public juce::Component
{
public:
    ProbeHost() { setSize(kHostSize.getWidth(), kHostSize.getHeight()); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(32, 40, 48)); }
    // As in the editor's host, every press first closes an open in-place edit.
    void mouseDown(const juce::MouseEvent& event) override
    {
        if (onMouseDown)
            onMouseDown(event.getPosition());
    }

    std::function<void(juce::Point<int>)> onMouseDown;
};

// Built off the desktop and put there once, at its final size and place: a change of
// title bar or resizability on the desktop re-creates the X window, which is then
// mapped at once at its minimum size, where the window manager may keep it.
class ProbeWindow : public juce::DocumentWindow
{
public:
    explicit ProbeWindow(ProbeHost* host)
        : juce::DocumentWindow("Rq5 probe", juce::Colours::black, juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(true);
        setResizable(false, false);
        setContentNonOwned(host, true);
        centreWithSize(getWidth(), getHeight());
        addToDesktop();
        setVisible(true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class ProbeApplication : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "Rq5 probe"; }
    const juce::String getApplicationVersion() override { return "0.1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String& commandLine) override
    {
        const juce::String scenario = commandLine.trim().unquoted();
        host = std::make_unique<ProbeHost>();
        window = std::make_unique<ProbeWindow>(host.get());
        reporter = std::make_unique<ReadyReporter>(*window, kHostSize, [this, scenario](const std::string& line) {
            Report(line);
            if (scenario == "queued-press" && !pressQueued)
            {
                pressQueued = true;
                juce::MessageManager::callAsync([this] { QueuePress(); });
            }
            if (scenario == "vblank" && !vBlanksCounted)
            {
                vBlanksCounted = true;
                juce::MessageManager::callAsync([this] { CountVBlanks(); });
            }
        });
        alerts = std::make_unique<JuceAlertResponder>(host.get());
        CCSystem::SetAlertResponder(alerts.get());
        CCNativeEditFields::Set(&editFields);
        page = std::make_unique<ProbePage>();
        page->nativeWindow = host.get();
        host->onMouseDown = [this](juce::Point<int> at) {
            page->CloseEditControl();
            if (textField != nullptr && !fieldOpened && textField->rect.Contains(CCPoint{at.x, at.y}))
                OpenField();
        };

        if (scenario == "question")
            juce::MessageManager::callAsync([this] { AskQuestion(); });
        else if (scenario == "error")
            juce::MessageManager::callAsync([this] { ShowError(); });
        else if (scenario == "edit")
            AddTextField();
        else if (scenario == "modal-timer")
            juce::MessageManager::callAsync([this] { HoldTimersDuringAlert(); });
        else if (scenario != "queued-press" && scenario != "vblank")
        {
            std::fprintf(stderr, "usage: rq5-gui-probe question|error|edit|modal-timer|queued-press|vblank\n");
            setApplicationReturnValue(2);
            quit();
        }
    }

    void shutdown() override
    {
        stopTimer();
        if (auto* peer = window != nullptr ? window->getPeer() : nullptr)
            for (auto& listener : vBlankListeners)
                peer->removeVBlankListener(listener.get());
        vBlankListeners.clear();
        reporter.reset();
        timers.reset();
        textField = nullptr;
        page.reset();
        CCNativeEditFields::Set(nullptr);
        CCSystem::SetAlertResponder(nullptr);
        countingTimers.reset();
        juceTimers.reset();
        window.reset();
        alerts.reset();
        host.reset();
    }

private:
    void AskQuestion()
    {
        Report(CCSystem::AskYesNo("Save the changed settings?") ? "answer=yes" : "answer=no");
        quit();
    }

    void ShowError()
    {
        CCSystem::ShowError("The settings file could not be read.");
        Report("error=dismissed");
        quit();
    }

    // Once the window is ready nothing else happens, so the loop would sleep with the
    // click in Xlib's queue unless it asks Xlib before it sleeps.
    void QueuePress()
    {
        reporter->Stop();
        host->onMouseDown = [this](juce::Point<int>) {
            Report("press=handled");
            quit();
        };
        Report(QueuePressBehindReply(*window->getPeer(), {320, 240}) ? "press=queued" : "press=not-queued");
    }

    // The window is idle once it is ready: a listener then must still be called.
    // The second is added when the first has gone, in the very call in which the
    // window would find no listener left and nothing to paint.
    void CountVBlanks()
    {
        reporter->Stop();
        AddVBlankListener("vblank=first", [this] { AddVBlankListener("vblank=second", [this] { quit(); }); });
    }

    // After three calls the listener reports, leaves and hands on to what comes next.
    void AddVBlankListener(const std::string& line, std::function<void()> next)
    {
        juce::ComponentPeer* peer = window->getPeer();
        auto listener = std::make_unique<VBlankCounter>();
        VBlankCounter* counter = listener.get();
        listener->onThird = [this, peer, counter, line, next] {
            peer->removeVBlankListener(counter);
            Report(line);
            juce::MessageManager::callAsync(next);
        };
        peer->addVBlankListener(counter);
        vBlankListeners.push_back(std::move(listener));
    }

    // As a text control of the page does, the field opens on a press into it.
    void AddTextField()
    {
        textField = new ProbeTextField(CCRect{220, 232, 420, 248});
        page->AddChild(textField);
        textField->onCommit = [this](const std::string& text) {
            Report("commit=" + text);
            quit();
        };
        textField->onCancel = [this] {
            Report("cancel");
            quit();
        };
    }

    void OpenField()
    {
        fieldOpened = true;
        // The page manager owns the edit control from here.
        new CCEditCtrl(kFieldId, textField->rect, textField, "Old name", 32, 0);
        const bool focused = dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent()) != nullptr;
        Report(focused ? "edit=open" : "edit=unfocused");
        startTimer(20);
    }

    void timerCallback() override
    {
        const CCEditCtrl* edit = page->editControl;
        if (edit != nullptr && edit->closed && edit->nativeField == nullptr)
        {
            Report("edit=closed");
            stopTimer();
        }
    }

    // The timers come due while the alert waits; the timer set must hold them until it is answered.
    void HoldTimersDuringAlert()
    {
        juceTimers = std::make_unique<JuceTimerBackend>();
        countingTimers = std::make_unique<CountingTimerBackend>(*juceTimers, [this](CCTimerRef timer) {
            if (!CCModalScope::IsActive() || heldReported)
                return;
            heldTimers.insert(timer);
            if (heldTimers.size() == 2)
            {
                heldReported = true;
                Report("timer=held");
            }
        });
        timers = std::make_unique<CCTimerSet>(page.get(), *countingTimers);
        page->onTimer = [this](u16 id) {
            if (!answered)
            {
                Report("timer=fired-during-alert id=" + std::to_string(id));
                return;
            }
            if (!firedAfter.insert(id).second)
                return;
            Report("timer=fired id=" + std::to_string(id));
            if (firedAfter.size() == 2)
            {
                timers->Stop(kOneShotTimer);
                timers->Stop(kRepeatingTimer);
                quit();
            }
        };
        timers->StartOneShot(kOneShotTimer, 100);
        timers->StartRepeating(kRepeatingTimer, 50);
        const bool yes = CCSystem::AskYesNo("Keep the timers waiting?");
        answered = true;
        Report(yes ? "answer=yes" : "answer=no");
    }

    std::unique_ptr<ProbeHost> host;
    std::unique_ptr<ProbeWindow> window;
    std::unique_ptr<ReadyReporter> reporter;
    std::unique_ptr<JuceAlertResponder> alerts;
    JuceNativeEditFields editFields;
    std::unique_ptr<ProbePage> page;
    ProbeTextField* textField = nullptr;
    std::unique_ptr<JuceTimerBackend> juceTimers;
    std::unique_ptr<CountingTimerBackend> countingTimers;
    std::unique_ptr<CCTimerSet> timers;
    bool fieldOpened = false;
    std::vector<std::unique_ptr<VBlankCounter>> vBlankListeners;
    bool pressQueued = false;
    bool vBlanksCounted = false;
    bool answered = false;
    bool heldReported = false;
    std::set<CCTimerRef> heldTimers;
    std::set<u16> firedAfter;
};
} // namespace

int main(int argc, char* argv[])
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "rq5-gui-probe: no X display (DISPLAY is not set)\n");
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new ProbeApplication(); };
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
