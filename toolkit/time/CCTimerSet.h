#pragma once

#include "toolkit/core/CCMsg.h"
#include "toolkit/time/CCTimerBackend.h"
#include "toolkit/core/CCTypes.h"

class CCPageManager;

constexpr u16 CCTIMER_HOVER = 256;
constexpr u16 CCTIMER_HINT = 259;
constexpr u16 CCTIMER_FIRMWARE_UPDATE = 272;
constexpr u16 CCTIMER_DEVICE_POLL = 4099;
constexpr u16 CCTIMER_CONFIG_PULSE = 8192;

// Hands a timer message to its page manager's DispatchMessage.
void CCDispatchTimerMessage(CCPageManager* owner, CCMsg* msg);

// Up to ten main-thread timers, each known by a nonzero 16-bit id; a firing timer sends
// CCMSG_TIMER with its id to the owner. While a modal wait runs nothing fires: repeating
// timers skip, one-shot timers wait until the wait ends.
class CCTimerSet
{
public:
    using Dispatch = void (*)(CCPageManager* owner, CCMsg* msg);

    static constexpr int kSlotCount = 10;

    explicit CCTimerSet(CCPageManager* owner);
    CCTimerSet(CCPageManager* owner, CCTimerBackend& backend, Dispatch dispatch = CCDispatchTimerMessage);
    ~CCTimerSet();

    CCTimerSet(const CCTimerSet&) = delete;
    CCTimerSet& operator=(const CCTimerSet&) = delete;

    void Init();
    // An id already in a slot only gets a new next firing time and keeps its kind and interval.
    // With all slots taken the start is dropped.
    void StartOneShot(u16 id, u32 ms);
    void StartRepeating(u16 id, u32 ms);
    // The only way to free a slot; a fired one-shot timer keeps its own until then.
    void Stop(u16 id);

    struct Slot
    {
        CCPageManager* owner;
        u16 id;
        CCTimerRef timerRef;
        CCTimerSet* set;
        u8 repeating;
    };

    // How long a one-shot timer that came due during a modal wait waits before it looks again.
    static constexpr f64 kModalRetrySeconds = 0.02;

private:
    static void Fire(CCTimerRef timer, void* userData);
    void Start(u16 id, u32 ms, bool repeating);

    CCPageManager* owner;
    CCTimerBackend::Handler callback = nullptr;
    CCTimerBackend& backend;
    Dispatch dispatch;
    Slot slots[kSlotCount];
};
