/*
 * Keeps a fixed table of slots, each pairing a nonzero id with one backend timer. Start updates
 * the slot already holding the id, or else fills the first slot without a timer. Stop removes the
 * timer and frees its slot. The backend calls the static Fire with the slot's address as user
 * data, and Fire sends CCMSG_TIMER through the set's dispatch function.
 */
#include "toolkit/time/CCTimerSet.h"

#include "toolkit/core/CCModalScope.h"

CCTimerSet::CCTimerSet(CCPageManager* owner) : CCTimerSet(owner, CCTimerBackend::Main()) {}

CCTimerSet::CCTimerSet(CCPageManager* owner, CCTimerBackend& backend, Dispatch dispatch)
    : owner(owner), backend(backend), dispatch(dispatch)
{
    Init();
}

CCTimerSet::~CCTimerSet()
{
    for (Slot& slot : slots)
        if (slot.timerRef != 0)
            backend.Remove(slot.timerRef);
}

void CCTimerSet::Init()
{
    callback = &CCTimerSet::Fire;
    for (Slot& slot : slots)
        slot = Slot{nullptr, 0, 0, this, 0};
}

void CCTimerSet::StartOneShot(u16 id, u32 ms) { Start(id, ms, false); }

void CCTimerSet::StartRepeating(u16 id, u32 ms) { Start(id, ms, true); }

void CCTimerSet::Start(u16 id, u32 ms, bool repeating)
{
    const f64 seconds = ms / 1000.0;
    for (Slot& slot : slots)
        if (slot.id == id)
        {
            backend.SetNextFireTime(slot.timerRef, seconds);
            return;
        }
    for (Slot& slot : slots)
        if (slot.timerRef == 0)
        {
            slot.owner = owner;
            slot.id = id;
            slot.repeating = repeating ? 1 : 0;
            slot.timerRef = backend.Install(seconds, repeating ? seconds : 0.0, callback, &slot);
            // A failed install clears the id, so the slot stays free and a later Start or Stop of
            // that id finds nothing.
            if (slot.timerRef == 0)
                slot.id = 0;
            return;
        }
}

void CCTimerSet::Stop(u16 id)
{
    for (Slot& slot : slots)
        if (slot.id == id)
        {
            backend.Remove(slot.timerRef);
            slot.timerRef = 0;
            slot.id = 0;
            return;
        }
}

void CCTimerSet::Fire(CCTimerRef timer, void* userData)
{
    Slot* slot = static_cast<Slot*>(userData);
    // A callback whose timer no longer matches the slot's, after a Stop or a reuse of the slot, is
    // dropped.
    if (slot->timerRef != timer)
        return;
    if (CCModalScope::IsActive())
    {
        if (!slot->repeating)
            slot->set->backend.SetNextFireTime(timer, kModalRetrySeconds);
        return;
    }
    // The handler may stop this timer and reuse the slot: take what is needed first.
    CCMsg msg(CCMSG_TIMER, slot->id);
    const Dispatch send = slot->set->dispatch;
    send(slot->owner, &msg);
}
