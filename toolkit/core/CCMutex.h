#pragma once

#include <mutex>

#include "toolkit/core/CCTypes.h"

// A recursive lock with a depth counter, raised after locking and lowered
// before unlocking. Meets BasicLockable, so std::lock_guard works on it.
class CCMutex
{
public:
    CCMutex() = default;
    CCMutex(const CCMutex&) = delete;
    CCMutex& operator=(const CCMutex&) = delete;

    void lock()
    {
        mutex.lock();
        ++depth;
    }
    void unlock()
    {
        --depth;
        mutex.unlock();
    }
    bool try_lock()
    {
        if (!mutex.try_lock())
            return false;
        ++depth;
        return true;
    }
    void Lock() { lock(); }
    void Unlock() { unlock(); }
    u32 Depth() const { return depth; }

private:
    std::recursive_mutex mutex;
    u32 depth = 0;
};

using CCLock = std::lock_guard<CCMutex>;
