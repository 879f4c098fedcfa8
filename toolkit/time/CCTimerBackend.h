#pragma once

#include "toolkit/core/CCTypes.h"

// A platform timer handle; 0 is none.
using CCTimerRef = u64;

// Event-loop timers of the main thread. Handlers run on that thread, between events.
class CCTimerBackend
{
public:
    using Handler = void (*)(CCTimerRef timer, void* userData);

    virtual ~CCTimerBackend() = default;

    // Arms a timer firstDelay seconds from now; interval 0 makes it one-shot. 0 when none could be made.
    virtual CCTimerRef Install(f64 firstDelay, f64 interval, Handler handler, void* userData) = 0;
    // Also re-arms a one-shot timer that has fired. Keeps the interval it was installed with.
    virtual void SetNextFireTime(CCTimerRef timer, f64 delay) = 0;
    // May be called from the timer's own handler. Unknown handles are ignored.
    virtual void Remove(CCTimerRef timer) = 0;

    // The backend timer sets use unless given another. Until the application installs
    // its own, this is a manual clock that nothing advances.
    static CCTimerBackend& Main();
    // null restores the manual clock. The backend must outlive every timer set made with it.
    static void SetMain(CCTimerBackend* backend);
};
