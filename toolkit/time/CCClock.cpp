/*
 * The current clock is an atomic function pointer, so tests can swap it while other threads read
 * it.
 */
#include "toolkit/time/CCClock.h"

#include <atomic>
#include <chrono>

namespace {

u32 SteadyMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::atomic<CCClockFunction> currentClock{&SteadyMs};

}

u32 CCNowMs()
{
    return currentClock.load()();
}

void CCSetClock(CCClockFunction clock)
{
    // Null puts the steady clock back.
    currentClock.store(clock != nullptr ? clock : &SteadyMs);
}
