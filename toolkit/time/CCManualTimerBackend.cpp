/*
 * Keeps timers in a map by handle and fires them from Advance on a millisecond clock of its own.
 * Each timer holds its due time and an order number from a counter, so timers due at the same
 * moment fire in the order they were installed or re-armed.
 */
#include "toolkit/time/CCManualTimerBackend.h"

#include <cmath>

u64 CCManualTimerBackend::ToMs(f64 seconds)
{
    // Also sends negative and NaN delays to 0; 0.0015 s rounds to 2 ms.
    if (!(seconds > 0.0))
        return 0;
    return static_cast<u64>(std::llround(seconds * 1000.0));
}

CCTimerRef CCManualTimerBackend::Install(f64 firstDelay, f64 interval, Handler handler, void* userData)
{
    const CCTimerRef ref = nextRef++;
    u64 intervalMs = ToMs(interval);
    // A repeating timer shorter than the clock's step still repeats, once per millisecond.
    if (interval > 0.0 && intervalMs == 0)
        intervalMs = 1;
    timers[ref] = Timer{now + ToMs(firstDelay), intervalMs, true, nextOrder++, handler, userData};
    return ref;
}

void CCManualTimerBackend::SetNextFireTime(CCTimerRef timer, f64 delay)
{
    const auto it = timers.find(timer);
    if (it == timers.end())
        return;
    it->second.due = now + ToMs(delay);
    it->second.armed = true;
    it->second.order = nextOrder++;
}

void CCManualTimerBackend::Remove(CCTimerRef timer) { timers.erase(timer); }

void CCManualTimerBackend::Advance(u64 ms)
{
    const u64 end = now + ms;
    for (;;)
    {
        // Handlers may install, re-arm or remove timers, so look again after every firing.
        auto next = timers.end();
        for (auto it = timers.begin(); it != timers.end(); ++it)
        {
            const Timer& t = it->second;
            if (!t.armed || t.due > end)
                continue;
            if (next == timers.end() || t.due < next->second.due ||
                (t.due == next->second.due && t.order < next->second.order))
                next = it;
        }
        if (next == timers.end())
            break;

        const CCTimerRef ref = next->first;
        Timer& t = next->second;
        // now moves to the firing time before the handler runs, so timers it installs count from
        // that moment. The repeat is scheduled first, so a SetNextFireTime or Remove inside the
        // handler overrides it.
        now = t.due;
        if (t.interval > 0)
        {
            t.due += t.interval;
            t.order = nextOrder++;
        }
        else
            t.armed = false;
        t.handler(ref, t.userData);
    }
    now = end;
}
