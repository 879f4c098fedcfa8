#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FirstPaintWatcher.h"
#include "LaunchedProcess.h"
#include "ProcessLoad.h"
#include "TemporaryHome.h"
#include "XConnection.h"
#include "XErrorTrap.h"
#include "platform/FileDescriptor.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kAtRest{30};
// After the first paint: the first connection check (1,001 ms after the start, at the
// next 250 ms poll), the full read of a device and the fades it starts are over.
constexpr std::chrono::seconds kSettle{4};

// The page's timers wake the message thread alone, once each time one fires.
constexpr double kWakeUpsPerTimerCall = 1;
constexpr double kPollsPerSecond = 4;
constexpr double kWakeUpsBeyondThePoll = 5;
constexpr double kNoDeviceCpuPercent = 0.3;
constexpr double kPulseCpuOverA = 2;
constexpr int kTicksPerSecond = 100;

// The lamps of configurations B and D on the overview, in window coordinates.
constexpr int kLampWidth = 63;
constexpr int kLampHeight = 19;

enum class State
{
    noDevice,
    configA,
    configB
};

struct Sample
{
    double wakeUpsPerSecond = 0;
    double cpuPercent = 0;
    double peerWakeUpsPerSecond = 0;
    double peerCpuPercent = 0;
    // The same from the scheduler's nanoseconds.
    double exactCpuPercent = 0;
    double exactPeerCpuPercent = 0;
    // The bounding box of everything the editor's window had repainted while at rest.
    int damagedWidth = 0;
    int damagedHeight = 0;
};

double CpuPercent(unsigned long long ticks, double seconds) { return 100.0 * ticks / kTicksPerSecond / seconds; }

double ExactCpuPercent(unsigned long long nanoseconds, double seconds) { return 100.0 * nanoseconds / 1e9 / seconds; }

double OverA(double percent, double configAPercent) { return configAPercent > 0 ? percent / configAPercent : 0; }

// The control FIFO of the test editor, opened for reading and writing so that
// neither side waits for the other to open it.
class ControlFifo
{
public:
    ControlFifo() : path(std::filesystem::temp_directory_path() / ("rq5-idle-" + std::to_string(::getpid())))
    {
        std::filesystem::remove(path);
        if (::mkfifo(path.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the control FIFO");
        fifo = FileDescriptor(::open(path.c_str(), O_RDWR | O_CLOEXEC));
        if (!fifo.IsValid())
            throw std::runtime_error("cannot open the control FIFO");
    }
    ~ControlFifo() { std::filesystem::remove(path); }
    ControlFifo(const ControlFifo&) = delete;
    ControlFifo& operator=(const ControlFifo&) = delete;

    const std::string& Path() const { return path.native(); }
    void Send(const std::string& line) const
    {
        const std::string text = line + "\n";
        if (::write(fifo.Get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("cannot write to the control FIFO");
    }

private:
    std::filesystem::path path;
    FileDescriptor fifo;
};

// Standard output goes to /dev/null while it lives: the test editor says every
// request a device takes, which is not the benchmark's output.
class QuietOutput
{
public:
    QuietOutput() : saved(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const FileDescriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        ::dup2(null.Get(), STDOUT_FILENO);
    }
    ~QuietOutput()
    {
        std::fflush(stdout);
        ::dup2(saved.Get(), STDOUT_FILENO);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    FileDescriptor saved;
};

// Collects the areas the server reports repainted in one window.
class DamageArea
{
public:
    DamageArea(Display* display, Window window)
        : display(display), damage(XDamageCreate(display, window, XDamageReportRawRectangles))
    {
        int errorBase = 0;
        XDamageQueryExtension(display, &eventBase, &errorBase);
        // The whole window counts as damaged when the object is made: that is not a repaint.
        XSync(display, False);
        XDamageSubtract(display, damage, None, None);
        XSync(display, True);
    }
    ~DamageArea() { XDamageDestroy(display, damage); }
    DamageArea(const DamageArea&) = delete;
    DamageArea& operator=(const DamageArea&) = delete;

    // Takes the server's reports until the time is up.
    void CollectUntil(Clock::time_point end)
    {
        for (;;)
        {
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == eventBase + XDamageNotify)
                    Add(reinterpret_cast<const XDamageNotifyEvent&>(event).area);
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0)
                return;
            pollfd watched{ConnectionNumber(display), POLLIN, 0};
            if (::poll(&watched, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                throw std::runtime_error("cannot wait on the X connection");
        }
    }

    int Width() const { return seen ? right - left : 0; }
    int Height() const { return seen ? bottom - top : 0; }

private:
    void Add(const XRectangle& r)
    {
        if (r.width == 0 || r.height == 0)
            return;
        left = seen ? std::min(left, int(r.x)) : r.x;
        top = seen ? std::min(top, int(r.y)) : r.y;
        right = seen ? std::max(right, r.x + r.width) : r.x + r.width;
        bottom = seen ? std::max(bottom, r.y + r.height) : r.y + r.height;
        seen = true;
    }

    Display* display;
    Damage damage;
    int eventBase = 0;
    bool seen = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

void MovePointerAway()
{
    XConnection connection;
    if (!connection.IsOpen())
        throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    Display* display = connection.Get();
    const Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) - 1,
                 DisplayHeight(display, DefaultScreen(display)) - 1);
    XSync(display, False);
}

// The editor in the state asked for, at rest for kAtRest, beside the bare window.
Sample MeasureAtRest(State state)
{
    TemporaryHome home;
    FirstPaintWatcher watcher;
    MovePointerAway();
    const auto giveUp = [] { return Clock::now() + std::chrono::seconds(30); };

    watcher.ForgetEarlierWindows();
    std::vector<std::string> bareCommand{RQ5_BARE_WINDOW};
    if (state == State::configB)
        bareCommand.push_back("--pulse");
    LaunchedProcess bare(bareCommand);
    watcher.WaitForFirstPaint(bare, RQ5_BARE_WINDOW, giveUp());

    ControlFifo control;
    std::vector<std::string> command{RQ5_EDITOR};
    if (state != State::noDevice)
        command = {RQ5_EDITOR_E2E, "--control", control.Path(), "--unwatched"};
    watcher.ForgetEarlierWindows();
    std::unique_ptr<LaunchedProcess> editor;
    {
        QuietOutput quiet;
        editor = std::make_unique<LaunchedProcess>(command);
    }
    const Window window = watcher.WaitForFirstPaint(*editor, command.front(), giveUp());
    if (state != State::noDevice)
    {
        control.Send("plug RQ5-0001");
        control.Send(state == State::configA ? "active RQ5-0001 0" : "active RQ5-0001 1");
    }
    std::this_thread::sleep_for(kSettle);

    XConnection connection;
    XErrorTrap trap(connection.Get());
    DamageArea damaged(connection.Get(), window);
    const ProcessLoad editorBefore = ProcessLoad::Of(editor->Pid());
    const ProcessLoad bareBefore = ProcessLoad::Of(bare.Pid());
    const auto start = Clock::now();
    damaged.CollectUntil(start + kAtRest);
    const ProcessLoad editorAfter = ProcessLoad::Of(editor->Pid());
    const ProcessLoad bareAfter = ProcessLoad::Of(bare.Pid());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    Sample sample;
    sample.wakeUpsPerSecond = double(editorAfter.wakeUps - editorBefore.wakeUps) / seconds;
    sample.cpuPercent = CpuPercent(editorAfter.cpuTicks - editorBefore.cpuTicks, seconds);
    sample.peerWakeUpsPerSecond = double(bareAfter.wakeUps - bareBefore.wakeUps) / seconds;
    sample.peerCpuPercent = CpuPercent(bareAfter.cpuTicks - bareBefore.cpuTicks, seconds);
    sample.exactCpuPercent = ExactCpuPercent(editorAfter.cpuNanoseconds - editorBefore.cpuNanoseconds, seconds);
    sample.exactPeerCpuPercent = ExactCpuPercent(bareAfter.cpuNanoseconds - bareBefore.cpuNanoseconds, seconds);
    sample.damagedWidth = damaged.Width();
    sample.damagedHeight = damaged.Height();
    return sample;
}

void Report(benchmark::State& state, const Sample& sample)
{
    state.counters["wakeups_per_s"] = sample.wakeUpsPerSecond;
    state.counters["cpu_percent"] = sample.cpuPercent;
    state.counters["bare_wakeups_per_s"] = sample.peerWakeUpsPerSecond;
    state.counters["bare_cpu_percent"] = sample.peerCpuPercent;
    state.counters["exact_cpu_percent"] = sample.exactCpuPercent;
    state.counters["damaged_w"] = sample.damagedWidth;
    state.counters["damaged_h"] = sample.damagedHeight;
}

// Each state's figures of this run, so that the pulsing lamp is measured against
// configuration A of the same run.
Sample configASample;

template <State kState>
void BM_EditorAtRest(benchmark::State& state)
{
    Sample sample;
    try
    {
        for (auto _ : state)
        {
            sample = MeasureAtRest(kState);
            state.SetIterationTime(kAtRest.count());
        }
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
        return;
    }
    Report(state, sample);
    const double wakeUpTarget = kPollsPerSecond * kWakeUpsPerTimerCall + kWakeUpsBeyondThePoll;
    if (kState == State::noDevice)
    {
        state.counters["wakeups_target"] = wakeUpTarget;
        state.counters["cpu_target"] = kNoDeviceCpuPercent;
    }
    else if (kState == State::configA)
    {
        configASample = sample;
        state.counters["wakeups_target"] = wakeUpTarget;
    }
    else
    {
        state.counters["cpu_over_a"] = OverA(sample.cpuPercent, configASample.cpuPercent);
        state.counters["cpu_over_a_target"] = kPulseCpuOverA;
        state.counters["exact_cpu_over_a"] = OverA(sample.exactCpuPercent, configASample.exactCpuPercent);
        // The least any program pays for the pulse, beside configuration A: the bare
        // window woken every 50 ms to fill a rectangle of the lamp's size.
        state.counters["bare_pulse_over_a"] =
            OverA(configASample.cpuPercent + sample.peerCpuPercent, configASample.cpuPercent);
        state.counters["exact_bare_pulse_over_a"] =
            OverA(configASample.exactCpuPercent + sample.exactPeerCpuPercent, configASample.exactCpuPercent);
        state.counters["damaged_target_w"] = kLampWidth;
        state.counters["damaged_target_h"] = kLampHeight;
    }
}

// No device: the real editor. With a device: the test editor on the emulated bus,
// configuration A (no lamp pulses), then configuration B (its lamp pulses without end,
// beside the bare window pulsing a rectangle of its own).
BENCHMARK_TEMPLATE(BM_EditorAtRest, State::noDevice)->Name("EditorAtRest/NoDevice")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(BM_EditorAtRest, State::configA)->Name("EditorAtRest/ConfigurationA")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(BM_EditorAtRest, State::configB)->Name("EditorAtRest/ConfigurationBPulsing")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
}
