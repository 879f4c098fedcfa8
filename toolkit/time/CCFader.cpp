/*
 * Runs fades of page-object alpha on a worker thread the constructor starts. Add records a fade
 * and signals the worker, and Run then takes the page-manager lock and the fader's lock, steps
 * every fade and waits for the shortest time Step returned or the next signal. An entry leaves
 * once its object reaches the target alpha.
 */
#include "toolkit/time/CCFader.h"

#include <algorithm>
#include <chrono>

#include "toolkit/time/CCClock.h"
#include "toolkit/core/CCPageObject.h"

CCFader::CCFader(CCMutex* managerMutex) : managerMutex(managerMutex)
{
    // Set before the thread starts, so the destructor's wait loop cannot see 0 before Run has
    // begun.
    running = 1;
    thread = std::thread([this] { Run(); });
}

CCFader::~CCFader()
{
    stopping = 1;
    // Signals every 5 ms until Run sees stopping and clears running, then joins.
    while (running != 0)
    {
        event.Signal();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (thread.joinable())
        thread.join();
}

void CCFader::Add(CCPageObject* obj, u8 alpha, u32 speed, u16 doneCode)
{
    if (suspended)
        return;
    {
        CCLock lock(mutex);
        // Each object has at most one fade; a new one replaces the old and starts from the current
        // alpha.
        RemoveExact(obj);
        FadeEntry entry{};
        entry.start = CCNowMs();
        entry.object = obj;
        entry.fromAlpha = obj->alpha;
        entry.toAlpha = alpha;
        entry.noChange = entry.fromAlpha == entry.toAlpha;
        const u32 distance = static_cast<u32>(std::max(entry.fromAlpha, entry.toAlpha) - std::min(entry.fromAlpha, entry.toAlpha));
        // speed is the time per ten alpha steps: from 0 to 200 at speed 5 lasts 200 * 5 / 10 = 100
        // ms.
        entry.duration = distance * speed / 10;
        entry.doneCode = doneCode;
        fades.push_back(entry);
    }
    // Signalled after the lock is released, so the worker recomputes its wait with the new entry.
    event.Signal();
}

bool CCFader::RemoveExact(CCPageObject* obj)
{
    CCLock lock(mutex);
    const auto it = std::find_if(fades.begin(), fades.end(), [obj](const FadeEntry& e) { return e.object == obj; });
    if (it == fades.end())
        return false;
    fades.erase(it);
    return true;
}

bool CCFader::Remove(CCPageObject* obj)
{
    if (RemoveExact(obj))
        return true;
    bool result = false;
    // Stops at the first child whose subtree had a fade, so at most one fade is dropped.
    for (CCPageObject* child = obj->firstChild; child != nullptr; child = child->nextSibling)
    {
        result = Remove(child);
        if (result)
            break;
    }
    return result;
}

void CCFader::SetSuspended(bool suspend)
{
    if (!suspend)
    {
        suspended = 0;
        return;
    }
    CCLock managerLock(*managerMutex);
    CCLock lock(mutex);
    fades.clear();
    suspended = 1;
}

void CCFader::Clear()
{
    CCLock lock(mutex);
    fades.clear();
}

size_t CCFader::Count()
{
    CCLock lock(mutex);
    return fades.size();
}

u32 CCFader::Step(FadeEntry* entry)
{
    // One reading: the wait must be measured from the moment the alpha was taken at.
    const u32 elapsed = CCNowMs() - entry->start;
    i32 a;
    if (entry->duration == 0 || elapsed > entry->duration)
        a = entry->toAlpha;
    else
    {
        const i32 span = static_cast<i32>(entry->toAlpha) - entry->fromAlpha;
        // Linear in time: from 0 to 50 over 100 ms, at 10 ms the alpha is 5.
        a = entry->fromAlpha + static_cast<i32>(static_cast<i64>(span) * static_cast<i32>(elapsed) / static_cast<i32>(entry->duration));
        a = std::clamp(a, 0, 255);
    }

    CCPageObject* obj = entry->object;
    // A fade between equal alphas only repaints and reports done; Run drops it after this call.
    if (entry->noChange)
    {
        obj->Invalidate(true);
        if (entry->doneCode != 0)
        {
            CCMsg done(entry->doneCode);
            obj->Broadcast(&done);
        }
        return 0;
    }
    if (obj->alpha != a)
    {
        obj->alpha = static_cast<u8>(a);
        obj->Invalidate(true);
        if (entry->doneCode != 0 && a == entry->toAlpha)
        {
            CCMsg done(entry->doneCode);
            obj->Broadcast(&done);
        }
    }
    if (a == entry->toAlpha)
        return 0;

    // The wait until alpha moves one more step: in the example, alpha 6 falls at 6 * 100 / 50 = 12
    // ms, so Step returns 2.
    const i32 next = static_cast<u8>(entry->toAlpha > entry->fromAlpha ? a + 1 : a - 1);
    const i32 t = static_cast<i32>(static_cast<i64>(next - entry->fromAlpha) * static_cast<i32>(entry->duration) /
                                   (static_cast<i32>(entry->toAlpha) - entry->fromAlpha));
    const i64 remaining = static_cast<i64>(t) - static_cast<i64>(elapsed);
    return remaining < 0 ? 0 : static_cast<u32>(remaining);
}

void CCFader::Run()
{
    u32 timeout = CEvent::kForever;
    while (stopping == 0)
    {
        event.Wait(timeout);
        if (stopping != 0)
            break;
        CCLock managerLock(*managerMutex);
        CCLock lock(mutex);
        // Reset each pass; with no fades left the worker waits until Add signals.
        timeout = CEvent::kForever;
        for (auto it = fades.begin(); it != fades.end();)
        {
            timeout = std::min(timeout, Step(&*it));
            // A zero-length fade leaves even when the object's alpha was set elsewhere
            // meanwhile; kept, it would make the worker wake without end.
            if (it->noChange || it->object->alpha == it->toAlpha)
                it = fades.erase(it);
            else
                ++it;
        }
    }
    running = 0;
}
