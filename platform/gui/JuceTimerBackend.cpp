#include "platform/gui/JuceTimerBackend.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

namespace
{
// Delays are counted in whole milliseconds, at least one, as the framework's timers count them.
std::chrono::milliseconds ToDuration(f64 seconds)
{
    if (!(seconds > 0.0))
        return std::chrono::milliseconds(1);
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::min<f64>(std::llround(seconds * 1000.0), 0x7fffffff)));
}
} // namespace

// steady_clock is CLOCK_MONOTONIC here, the clock the timerfd counts on.
JuceTimerBackend::JuceTimerBackend()
    : timerFd(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (timerFd.IsValid())
        juce::LinuxEventLoop::registerFdCallback(timerFd.Get(), [this](int) { FireDueTimers(); });
}

JuceTimerBackend::~JuceTimerBackend()
{
    if (timerFd.IsValid())
        juce::LinuxEventLoop::unregisterFdCallback(timerFd.Get());
}

CCTimerRef JuceTimerBackend::Install(f64 firstDelay, f64 interval, Handler handler, void* userData)
{
    if (!timerFd.IsValid())
        return 0;
    const CCTimerRef ref = nextRef++;
    const Clock::duration period = interval > 0.0 ? Clock::duration(ToDuration(interval)) : Clock::duration::zero();
    entries.emplace(ref, Entry{period, Clock::now() + ToDuration(firstDelay), true, handler, userData});
    ArmForEarliest();
    return ref;
}

void JuceTimerBackend::SetNextFireTime(CCTimerRef timer, f64 delay)
{
    const auto it = entries.find(timer);
    if (it == entries.end())
        return;
    it->second.due = Clock::now() + ToDuration(delay);
    it->second.armed = true;
    ArmForEarliest();
}

void JuceTimerBackend::Remove(CCTimerRef timer)
{
    if (entries.erase(timer) != 0)
        ArmForEarliest();
}

// Each timer due when the wake came fires once, earliest first; a repeating one
// that fell more than a period behind skips the beats it missed. The descriptor is
// armed again before each handler, which may run a modal loop of its own.
void JuceTimerBackend::FireDueTimers()
{
    std::uint64_t expirations = 0;
    if (::read(timerFd.Get(), &expirations, sizeof expirations) < 0 && errno != EAGAIN)
        return;
    const Clock::time_point now = Clock::now();
    for (;;)
    {
        auto earliest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->second.armed && it->second.due <= now && (earliest == entries.end() || it->second.due < earliest->second.due))
                earliest = it;
        if (earliest == entries.end())
            break;
        Entry& entry = earliest->second;
        if (entry.interval == Clock::duration::zero())
            entry.armed = false;
        else
        {
            entry.due += entry.interval;
            if (entry.due <= now)
                entry.due = now + entry.interval;
        }
        ArmForEarliest();
        // The handler may remove this timer or install others: take what it needs first.
        const CCTimerRef ref = earliest->first;
        const Handler handler = entry.handler;
        void* const userData = entry.userData;
        handler(ref, userData);
    }
}

void JuceTimerBackend::ArmForEarliest()
{
    itimerspec when{};
    const auto earliest = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.second.armed != b.second.armed)
            return a.second.armed;
        return a.second.due < b.second.due;
    });
    if (earliest != entries.end() && earliest->second.armed)
    {
        const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(earliest->second.due.time_since_epoch());
        // Zero would disarm the descriptor: a time already past is one nanosecond.
        const std::int64_t ns = std::max<std::int64_t>(sinceEpoch.count(), 1);
        when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        when.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    ::timerfd_settime(timerFd.Get(), TFD_TIMER_ABSTIME, &when, nullptr);
}
