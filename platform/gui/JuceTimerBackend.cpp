#include "platform/gui/JuceTimerBackend.h"

#include <algorithm>
#include <cmath>

#include <juce_events/juce_events.h>

namespace
{
int ToMs(f64 seconds)
{
    if (!(seconds > 0.0))
        return 1;
    return static_cast<int>(std::min<f64>(std::llround(seconds * 1000.0), 0x7fffffff));
}
} // namespace

// juce::Timer only repeats at one period: the first delay and every re-arm run as a period
// of their own, and the first callback after them puts the timer's interval back (or stops a one-shot).
class JuceTimerBackend::Entry : public juce::Timer
{
public:
    Entry(CCTimerRef ref, int intervalMs, Handler handler, void* userData)
        : ref(ref), intervalMs(intervalMs), handler(handler), userData(userData)
    {
    }
    ~Entry() override { stopTimer(); }

    void Arm(int delayMs) { startTimer(delayMs); }

    void timerCallback() override
    {
        if (intervalMs == 0)
            stopTimer();
        else if (getTimerInterval() != intervalMs)
            startTimer(intervalMs);
        // The handler may remove this timer, which deletes this object: touch no member after it.
        const Handler h = handler;
        void* const data = userData;
        const CCTimerRef r = ref;
        h(r, data);
    }

private:
    const CCTimerRef ref;
    const int intervalMs;
    const Handler handler;
    void* const userData;
};

JuceTimerBackend::JuceTimerBackend() = default;
JuceTimerBackend::~JuceTimerBackend() = default;

CCTimerRef JuceTimerBackend::Install(f64 firstDelay, f64 interval, Handler handler, void* userData)
{
    const CCTimerRef ref = nextRef++;
    auto entry = std::make_unique<Entry>(ref, interval > 0.0 ? ToMs(interval) : 0, handler, userData);
    entry->Arm(ToMs(firstDelay));
    entries.emplace(ref, std::move(entry));
    return ref;
}

void JuceTimerBackend::SetNextFireTime(CCTimerRef timer, f64 delay)
{
    const auto it = entries.find(timer);
    if (it != entries.end())
        it->second->Arm(ToMs(delay));
}

void JuceTimerBackend::Remove(CCTimerRef timer) { entries.erase(timer); }
