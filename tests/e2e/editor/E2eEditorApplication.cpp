/*
 * Runs the editor as a scripted application for the end-to-end scripts. Each text line from the
 * control FIFO goes to Command, which splits it into a verb, a first word and the rest. It looks
 * the first word up as a serial on the RequestLogBus and lets Carry act, then says "done" or
 * "failed" with the line. An optional Watcher polls the editor every 20 ms and says readiness,
 * content enabling and view-group changes once each. initialise creates both the FIFO and the
 * Watcher, and shutdown removes them before the base shuts the editor down.
 */
#include "tests/e2e/editor/E2eEditorApplication.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "device/Rq5Process.h"
#include "device/Rq5ProcessHost.h"
#include "editor/app/MainComponent.h"
#include "tests/e2e/editor/ControlFifo.h"
#include "tests/e2e/editor/RequestLogBus.h"
#include "tests/e2e/editor/Say.h"
#include "tests/gui/ReadyReporter.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/services/CCSystem.h"

// Watches what a script cannot see from outside and says each change once;
// "ready title=<title> window=<id>" when a window can take input (ReadyReporter).
class E2eEditorApplication::Watcher : private juce::Timer
{
public:
    // Everything the Watcher reports comes from polling on this 20 ms timer, not from events in
    // the editor.
    explicit Watcher(E2eEditorApplication& app) : app(app) { startTimer(20); }
    ~Watcher() override { stopTimer(); }

private:
    void timerCallback() override
    {
        // Until Host returns a component, each tick does nothing, so readiness is never said
        // before the editor exists.
        MainComponent* host = app.Host();
        if (host == nullptr)
            return;
        // The ReadyReporter is made only once, on the first tick whose top-level component is a
        // ResizableWindow, and it is given the host's local bounds as its area.
        if (ready == nullptr)
            if (auto* window = dynamic_cast<juce::ResizableWindow*>(host->getTopLevelComponent()))
                ready = std::make_unique<ReadyReporter>(*window, host->getLocalBounds(), &Say);
        CBackPage* page = host->Editor().page;
        // The page and both controls must exist before anything is compared; a tick that finds one
        // missing says nothing and keeps the last states.
        if (page == nullptr || page->contentPanel == nullptr || page->deviceMenu == nullptr)
            return;
        // The content panel is enabled and disabled leaf by leaf; the device menu is one.
        const int enabled = page->deviceMenu->enabled;
        if (enabled != contentEnabled)
        {
            contentEnabled = enabled;
            Say(enabled ? "content enabled" : "content disabled");
        }
        const int groups = page->contentPanel->selectedGroups;
        if (groups != viewGroups)
        {
            viewGroups = groups;
            Say("view groups " + std::to_string(groups));
        }
    }

    E2eEditorApplication& app;
    std::unique_ptr<ReadyReporter> ready;
    // Both start at -1 so that the first reading differs and is said: a menu whose enabled reads 0
    // on the first full tick gives "content disabled". The only exception is a field that itself
    // reads -1.
    int contentEnabled = -1;
    int viewGroups = -1;
};

E2eEditorApplication::E2eEditorApplication(std::shared_ptr<RequestLogBus> bus, std::string controlPath, bool watched)
    : bus(std::move(bus)), controlPath(std::move(controlPath)), watched(watched)
{
}

E2eEditorApplication::~E2eEditorApplication() = default;

void E2eEditorApplication::initialise(const juce::String& commandLine)
{
    Rq5Application::initialise(commandLine);
    if (!controlPath.empty())
    {
        // The FIFO hands each line it reads to Command, so every script command arrives through
        // this callback.
        control = std::make_unique<ControlFifo>(controlPath, [this](const std::string& line) { Command(line); });
        // A FIFO that cannot be opened is only reported. The editor keeps running but takes no
        // commands.
        if (!control->IsOpen())
            Say("control fifo cannot be opened: " + controlPath);
    }
    if (watched)
        watcher = std::make_unique<Watcher>(*this);
}

void E2eEditorApplication::shutdown()
{
    // The watcher and the FIFO go first, so neither can call Host or Command while the base
    // shutdown takes the editor down.
    watcher.reset();
    control.reset();
    Rq5Application::shutdown();
    // This is said last, so a script that reads "stopped" knows the base shutdown has returned.
    Say("stopped");
}

void E2eEditorApplication::systemRequestedQuit()
{
    // Whether a modal wait is active is read before the request is handed on to the base.
    Say(CCModalScope::IsActive() ? "quit requested during a modal wait" : "quit requested");
    Rq5Application::systemRequestedQuit();
}

// plug <serial> [name...] | unplug <serial> | replug <serial> | updated <serial>
// | reject-writes <serial> <count> | fail-reads <serial> <count> | status <serial> <word>
// | active <serial> <configuration 0-3> | dump <path> | choose-open <patterns>
// | choose-save <proposed name> <patterns> | ask <question>; each ends with
// "done <the command>".
void E2eEditorApplication::Command(const std::string& line)
{
    // For example, "reject-writes RQ5-0001 3" gives the verb "reject-writes", the argument
    // "RQ5-0001" and the rest "3". std::ws drops the blanks before the rest, so the rest never
    // starts with a space.
    std::istringstream in(line);
    std::string verb;
    std::string argument;
    in >> verb >> argument;
    std::string rest;
    std::getline(in >> std::ws, rest);
    // The lookup runs for every verb and gives nullptr for an unknown serial. Verbs that take no
    // device ignore it.
    const std::shared_ptr<Rq5Emulator> device = bus->Find(argument);
    bool ok = false;
    try
    {
        ok = Carry(verb, argument, rest, device);
    }
    catch (const std::exception&)
    {
        // std::stoi and std::stoul also throw out_of_range for numbers too large for their type,
        // and that lands here as a failure too.
        ok = false; // a count or word that is not a number
    }
    // The reply repeats the whole command line, so a script can match it to what it wrote.
    Say((ok ? "done " : "failed ") + line);
}

bool E2eEditorApplication::Carry(const std::string& verb, const std::string& argument, const std::string& rest,
                                 const std::shared_ptr<Rq5Emulator>& device)
{
    // ok stays true unless the dump fails or no branch matches. A bad number throws instead of
    // returning false. "status" reads its word in base 0, so "0x20" and "32" both give 32.
    // "active" keeps the low two bits, so 5 selects configuration 1.
    bool ok = true;
    if (verb == "plug")
    {
        // Every device verb but plug needs a known serial; otherwise its branch is skipped and the
        // final else reports failure. Plug re-plugs a known device, and otherwise adds a new one
        // under the rest as its name, or under a default name.
        if (device != nullptr)
            device->PlugIn();
        else
            bus->Add(argument, rest.empty() ? "Rq5 velvaneth" : rest)->SetStrict(true);
    }
    else if (verb == "unplug" && device != nullptr)
        device->Unplug();
    else if (verb == "replug" && device != nullptr)
        device->Replug();
    else if (verb == "updated" && device != nullptr)
        device->ReturnFromUpdate();
    else if (verb == "reject-writes" && device != nullptr)
        device->RejectOutputReports(std::stoi(rest));
    else if (verb == "fail-reads" && device != nullptr)
        device->FailInputReports(std::stoi(rest));
    else if (verb == "status" && device != nullptr)
        device->SetStatusWord(static_cast<u32>(std::stoul(rest, nullptr, 0)));
    else if (verb == "active" && device != nullptr)
        device->Settings().activeConfig = static_cast<u8>(std::stoul(rest) & 3);
    else if (verb == "dump")
        ok = DumpOffscreen(argument);
    else if (verb == "choose-open" || verb == "choose-save")
        Choose(verb == "choose-save", argument, rest);
    else if (verb == "ask")
        Say(CCSystem::AskYesNo((argument + (rest.empty() ? "" : " " + rest)).c_str()) ? "answer yes" : "answer no");
    else
        ok = false;
    return ok;
}

// Runs a chooser as the editor does (the save chooser with the editor's settling
// of the name) and says "chosen <path>" or "cancelled".
void E2eEditorApplication::Choose(bool save, const std::string& first, const std::string& rest)
{
    MainComponent* host = Host();
    if (host == nullptr)
        return;
    // The buffer is zero-filled and at most size - 1 bytes are copied in, so it always ends in a
    // terminator. A longer proposed name is cut short.
    char path[RQ5_PATH_BUFFER_SIZE] = {};
    bool chosen = false;
    if (save)
    {
        first.copy(path, RQ5_PATH_BUFFER_SIZE - 1);
        Rq5Process* process = host->Editor().process;
        // Without a process or a process host, the save chooser is not run and chosen stays false.
        chosen = process != nullptr && process->host != nullptr && process->host->ChooseFileToSave(path, rest);
    }
    else
        chosen = host->ChooseFileToOpen(path, first);
    // Three outcomes are possible. A save that is not run, or is cancelled, still holds the
    // proposed name, so it says "cancelled with a path left behind" rather than "cancelled".
    Say(chosen ? std::string("chosen ") + path : path[0] == '\0' ? "cancelled" : "cancelled with a path left behind");
}

// A binary PPM of the offscreen as the window shows it.
bool E2eEditorApplication::DumpOffscreen(const std::string& path)
{
    MainComponent* host = Host();
    // Without a host or an offscreen there is nothing to dump, and the command reports "failed".
    if (host == nullptr || host->Editor().offscreen == nullptr)
        return false;
    CCEditor& editor = host->Editor();
    // If the file cannot be opened, the writes below all fail and the final check returns false.
    std::ofstream out(path, std::ios::binary);
    // The editor's mutex is held for the whole copy, so the bitmap is read under the same lock the
    // editor holds.
    std::lock_guard<CCMutex> lock(editor.mutex);
    const CCBitmap& pixels = *editor.offscreen->GetTarget();
    // For example, a 2 by 1 bitmap gives "P6\n2 1\n255\n" followed by 6 bytes of pixel data.
    out << "P6\n" << pixels.width << " " << pixels.height << "\n255\n";
    for (u32 y = 0; y < pixels.height; ++y)
    {
        const u8* row = pixels.ImageRow(y);
        for (u32 x = 0; x < pixels.width; ++x)
            out.write(reinterpret_cast<const char*>(row + 4 * x), 3);
    }
    // The result is false if the file did not open or any write failed.
    return bool(out);
}
