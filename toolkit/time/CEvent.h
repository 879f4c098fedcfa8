#pragma once

#include <condition_variable>
#include <mutex>

#include "toolkit/core/CCTypes.h"

// A semaphore of maximum count 1: any number of signals before a wait wake
// the waiter once.
class CEvent
{
public:
    static constexpr u32 kForever = 2147483647;
    static constexpr u32 kSignalled = 0;
    static constexpr u32 kTimedOut = 1;

    CEvent() = default;
    virtual ~CEvent() = default;

    void Signal();
    virtual u32 Wait(u32 ms);

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool signalled = false;
};
