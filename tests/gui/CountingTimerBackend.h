#pragma once

#include <functional>
#include <map>
#include <memory>

#include "toolkit/time/CCTimerBackend.h"

// Passes every call to another backend and reports each firing before the
// timer set sees it, so a test can tell a timer that came due but was held
// from one that never came due.
class CountingTimerBackend : public CCTimerBackend
{
public:
    CountingTimerBackend(CCTimerBackend& inner, std::function<void(CCTimerRef)> onFire)
        : inner(inner), onFire(std::move(onFire))
    {
    }

    CCTimerRef Install(f64 firstDelay, f64 interval, Handler handler, void* userData) override
    {
        auto hook = std::make_unique<Hook>(Hook{this, handler, userData});
        const CCTimerRef ref = inner.Install(firstDelay, interval, &CountingTimerBackend::Fire, hook.get());
        if (ref != 0)
            hooks[ref] = std::move(hook);
        return ref;
    }

    void SetNextFireTime(CCTimerRef timer, f64 delay) override { inner.SetNextFireTime(timer, delay); }

    void Remove(CCTimerRef timer) override
    {
        inner.Remove(timer);
        hooks.erase(timer);
    }

private:
    struct Hook
    {
        CountingTimerBackend* backend;
        Handler handler;
        void* userData;
    };

    static void Fire(CCTimerRef timer, void* data)
    {
        // The handler may remove this timer and its hook: take what is needed first.
        const Hook hook = *static_cast<Hook*>(data);
        hook.backend->onFire(timer);
        hook.handler(timer, hook.userData);
    }

    CCTimerBackend& inner;
    std::function<void(CCTimerRef)> onFire;
    std::map<CCTimerRef, std::unique_ptr<Hook>> hooks;
};
