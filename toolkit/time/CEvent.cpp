/*
 * An auto-resetting event built on a mutex and a condition variable. Wait consumes the flag that
 * Signal sets, and a wait shorter than kForever that ends unsignalled returns kTimedOut.
 */
#include "toolkit/time/CEvent.h"

#include <chrono>

void CEvent::Signal()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        signalled = true;
    }
    condition.notify_one();
}

u32 CEvent::Wait(u32 ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (ms >= kForever)
        condition.wait(lock, [this] { return signalled; });
    else if (!condition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return signalled; }))
        return kTimedOut;
    signalled = false;
    return kSignalled;
}
