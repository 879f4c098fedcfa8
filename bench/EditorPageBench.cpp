/*
 * Times the editor opened as the application opens it, on one emulated device and drawing into a
 * 640 x 480 offscreen. One benchmark measures a full page redraw against a frame copy through
 * MeasureAgainstPeer; the other times one knob's redraw beside the same copy, with counters of its
 * own. OpenedEditor first installs process-wide state: environment folders, a manual clock and
 * timer backend, the string registry, the resource folder and hook, the toolkit and the bus. It
 * then creates and opens the editor, and its destructor drops the editor first and undoes the
 * rest. Both benchmarks skip when the editor has no page or no connected device.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameMemcpy.h"
#include "PeerRatio.h"

#include "device/CHidDevice.h"
#include "device/Rq5Process.h"
#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "emulator/EmulatorBus.h"
#include "platform/ResourceCipher.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/time/CCClock.h"
#include "toolkit/time/CCManualTimerBackend.h"
#include "toolkit/time/CCTimerBackend.h"

namespace
{
using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::nano>(to - from).count();
}

// readlink does not end the text with a null, so only its n bytes are used, and on failure the
// folder is empty. For /a/b/bench the result is /a/b.
std::string ExecutableFolder()
{
    char path[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
    std::string folder(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return folder.substr(0, folder.rfind('/'));
}

CCManualTimerBackend* benchTimers = nullptr;
// Lets a plain function pointer serve as the toolkit clock. It reads 0 while no manual backend is
// installed and truncates the backend's time to 32 bits.
u32 BenchClock() { return benchTimers != nullptr ? static_cast<u32>(benchTimers->Now()) : 0; }

// The editor as the application makes it, opened on one emulated device and
// taken up by its first connection check, with the overview shown. Its
// preferences go to a folder of its own.
class OpenedEditor
{
public:
    OpenedEditor()
    {
        char folder[] = "/tmp/rq5-bench-XXXXXX";
        // When mkdtemp fails, home stays empty and the destructor removes nothing.
        if (::mkdtemp(folder) != nullptr)
            home = folder;
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        benchTimers = &timers;
        CCSetClock(&BenchClock);
        CCTimerBackend::SetMain(&timers);
        CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
        CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
        CCSetResourceFolder((ExecutableFolder() + "/Resources").c_str());
        CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
        CCInitToolkit();
        bus = std::make_shared<EmulatorBus>();
        bus->Add(std::make_shared<Rq5Emulator>("RQ5-BENCH"));
        CHidDevice::SetBus(bus);

        editor = std::make_unique<CCEditor>();
        {
            // The offscreen pointers are set under the editor's mutex, the same lock the redraws
            // below are made under.
            CCLock lock(editor->mutex);
            editor->offscreen = &offscreen;
            editor->drawContext = &offscreen;
        }
        // The host callbacks are stubbed: repaint, quit, minimise and on-top requests do nothing,
        // and both file choosers report that no file was chosen.
        editor->requestRepaint = [](const CCRect&) {};
        editor->requestQuit = [] {};
        editor->requestMinimise = [] {};
        editor->setAlwaysOnTop = [](bool) {};
        editor->chooseFileToOpen = [](char*, const std::string&) { return false; };
        editor->chooseFileToSave = [](char*, const std::string&) { return false; };
        editor->Open();
        timers.Advance(1250);
    }

    ~OpenedEditor()
    {
        // The editor goes first, while the bus, toolkit and clock installed above are still in
        // place.
        editor.reset();
        CHidDevice::SetBus(nullptr);
        CCExitToolkit();
        CCSetHook(CCHOOK_RESOURCE_DATA, static_cast<ResourceDataHook>(nullptr));
        CCSetResourceFolder("");
        CCTimerBackend::SetMain(nullptr);
        CCSetClock(nullptr);
        benchTimers = nullptr;
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        if (!home.empty())
            std::filesystem::remove_all(home);
    }

    // Returns true only when a page exists and the process reports a connection.
    bool Ready() const { return editor->page != nullptr && editor->process->connected; }

    std::string home;
    CCManualTimerBackend timers;
    std::shared_ptr<EmulatorBus> bus;
    CCDrawContext offscreen{640, 480};
    std::unique_ptr<CCEditor> editor;
};

// The whole page drawn into the offscreen, as the host does once after opening.
void BM_EditorFullPageRedraw(benchmark::State& state)
{
    OpenedEditor opened;
    if (!opened.Ready())
    {
        state.SkipWithError("the editor did not open on its device");
        return;
    }
    CCEditor& editor = *opened.editor;
    FrameMemcpy copy;
    MeasureAgainstPeer(
        state, kFullRedrawTarget, 1,
        [&] {
            // The lock is taken inside the timed call, so its cost counts in our time.
            CCLock lock(editor.mutex);
            editor.Redraw(&opened.offscreen, nullptr);
        },
        copy);
}
BENCHMARK(BM_EditorFullPageRedraw)->UseManualTime()->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// One knob of the overview redrawn over the page beneath it, against the same frame copy.
void BM_EditorSingleKnobRedraw(benchmark::State& state)
{
    OpenedEditor opened;
    if (!opened.Ready())
    {
        state.SkipWithError("the editor did not open on its device");
        return;
    }
    CCEditor& editor = *opened.editor;
    // The first knob the views put on the overview; a knob of the page's own when there is none yet.
    CCPotControl* knob = nullptr;
    // The callback records a visible pot control and returns true for it; any other object returns
    // false. If no visible knob exists, knob stays null.
    editor.FindDescendant(
        [](void* ctx, CCPageObject* obj) {
            auto* found = dynamic_cast<CCPotControl*>(obj);
            if (found != nullptr && found->IsVisibleAndShown())
                *static_cast<CCPotControl**>(ctx) = found;
            return found != nullptr && found->IsVisibleAndShown();
        },
        &knob);
    if (knob == nullptr)
    {
        knob = new CCPotControl(442, {200, 200, 232, 234}, 0, 127, 147, 64, 1, nullptr, 0, 0);
        editor.page->contentPanel->AddChild(knob);
    }
    FrameMemcpy copy;
    double redrawNs = 0.0;
    double copyNs = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // Only the knob's rect is redrawn, with the knob passed as the object concerned.
        editor.RedrawRect(knob->rect, knob);
        const Clock::time_point drawn = Clock::now();
        copy();
        // ClobberMemory keeps the copy from moving past the last timestamp.
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        redrawNs += Nanoseconds(start, drawn);
        copyNs += Nanoseconds(drawn, copied);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["knob_redraw_us"] = redrawNs / n / 1000.0;
    state.counters["frame_memcpy_us"] = copyNs / n / 1000.0;
    // This is the ratio of the summed times; for example, 40 µs of redraw against 200 µs of
    // copying gives 0.2.
    state.counters["knob_over_memcpy"] = redrawNs / copyNs;
}
BENCHMARK(BM_EditorSingleKnobRedraw);
}
