#pragma once

#include <atomic>

#include "toolkit/core/CCTypes.h"

// The framework runs a nested event loop during pop-up menus, alerts, file
// choosers and the updater wait, while the rest of the system expects the loop
// to be blocked. A scope is raised around each such wait; while any is up, the
// timer set fires nothing, the host drops mouse input (CCModalMouseFilter) and
// a quit request waits. Scopes nest; the depth is process-wide.
class CCModalScope
{
public:
    CCModalScope() { depth.fetch_add(1, std::memory_order_acq_rel); }
    ~CCModalScope() { depth.fetch_sub(1, std::memory_order_acq_rel); }
    CCModalScope(const CCModalScope&) = delete;
    CCModalScope& operator=(const CCModalScope&) = delete;

    static bool IsActive() { return depth.load(std::memory_order_acquire) > 0; }
    static u32 Depth() { return depth.load(std::memory_order_acquire); }

private:
    static inline std::atomic<u32> depth{0};
};
