#pragma once

#include <atomic>
#include <list>
#include <thread>

#include "toolkit/core/CCMutex.h"
#include "toolkit/time/CEvent.h"
#include "toolkit/core/CCTypes.h"

class CCPageObject;

struct FadeEntry
{
    u32 start;
    CCPageObject* object;
    u32 duration;
    u16 doneCode;
    u8 fromAlpha;
    u8 toAlpha;
    u8 noChange;
};

// Animates the alpha of page objects on a worker thread of its own. Lock order:
// the page-manager lock, then the fader's own.
class CCFader
{
public:
    explicit CCFader(CCMutex* managerMutex);
    CCFader(const CCFader&) = delete;
    CCFader& operator=(const CCFader&) = delete;
    ~CCFader();

    void Add(CCPageObject* obj, u8 alpha, u32 speed, u16 doneCode);
    // Drops obj's fade, or else the first fade found among its descendants.
    bool Remove(CCPageObject* obj);
    // Drops the fade of obj itself, if it has one.
    bool RemoveExact(CCPageObject* obj);
    void SetSuspended(bool suspend);
    void Clear();
    u32 Step(FadeEntry* entry);
    size_t Count();
    bool IsSuspended() const { return suspended != 0; }

private:
    void Run();

    std::thread thread;
    std::list<FadeEntry> fades;
    CCMutex mutex;
    CCMutex* managerMutex;
    CEvent event;
    std::atomic<u8> stopping{0};
    u8 suspended = 0;
    std::atomic<u32> running{0};
};
