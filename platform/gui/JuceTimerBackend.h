#pragma once

#include <chrono>
#include <map>

#include "platform/FileDescriptor.h"
#include "toolkit/time/CCTimerBackend.h"

// Timer-set timers on the message thread, woken through one timerfd that the
// framework's event loop polls beside its other descriptors: a timer that comes
// due wakes that thread once, where a juce::Timer also wakes the framework's
// timer thread twice. Handlers also run in modal loops, as the framework's
// timers do. Make and use it on the message thread, while the message loop exists.
class JuceTimerBackend : public CCTimerBackend
{
public:
    JuceTimerBackend();
    ~JuceTimerBackend() override;
    JuceTimerBackend(const JuceTimerBackend&) = delete;
    JuceTimerBackend& operator=(const JuceTimerBackend&) = delete;

    CCTimerRef Install(f64 firstDelay, f64 interval, Handler handler, void* userData) override;
    void SetNextFireTime(CCTimerRef timer, f64 delay) override;
    void Remove(CCTimerRef timer) override;

private:
    using Clock = std::chrono::steady_clock;

    struct Entry
    {
        Clock::duration interval;
        Clock::time_point due;
        bool armed;
        Handler handler;
        void* userData;
    };

    void FireDueTimers();
    void ArmForEarliest();

    FileDescriptor timerFd;
    std::map<CCTimerRef, Entry> entries;
    CCTimerRef nextRef = 1;
};
