#pragma once

#include <map>

#include "toolkit/time/CCTimerBackend.h"

// Timers on a clock that moves only when told to: for tests, and for code that runs without an event loop.
class CCManualTimerBackend : public CCTimerBackend
{
public:
    CCTimerRef Install(f64 firstDelay, f64 interval, Handler handler, void* userData) override;
    void SetNextFireTime(CCTimerRef timer, f64 delay) override;
    void Remove(CCTimerRef timer) override;

    // Moves the clock on by ms, firing every timer that comes due on the way, earliest first,
    // each at its own time.
    void Advance(u64 ms);
    u64 Now() const { return now; }
    std::size_t Count() const { return timers.size(); }

private:
    struct Timer
    {
        u64 due;
        u64 interval;
        bool armed;
        u64 order;
        Handler handler;
        void* userData;
    };

    static u64 ToMs(f64 seconds);

    std::map<CCTimerRef, Timer> timers;
    u64 now = 0;
    u64 nextOrder = 0;
    CCTimerRef nextRef = 1;
};
