#pragma once

#include <functional>
#include <vector>

#include "toolkit/time/CCFader.h"
#include "toolkit/core/CCMutex.h"
#include "toolkit/core/CCPageObject.h"

class CCEditCtrl;

// Root of a page tree and the single entry for its messages. Collects the areas
// redrawn during an update bracket and hands their union to FlushRect.
class CCPageManager : public CCPageObject
{
public:
    explicit CCPageManager(const CCRect& rect);
    ~CCPageManager() override;

    bool HandleMessage(CCMsg* msg) override;
    void Invalidate(bool objectOnly) override;
    void Redraw(CCDrawContext* ctx, CCPageObject* obj) override;

    virtual bool DispatchMessage(CCMsg* msg);
    virtual void FlushRect(const CCRect& area) = 0;
    virtual bool OnMessage(CCMsg* msg);

    void BeginUpdate();
    void EndUpdate();
    void RedrawRect(const CCRect& r, CCPageObject* obj);
    void SetHoverObject(CCPageObject* obj);
    void SetObjectAlpha(CCPageObject* obj, u8 newAlpha, u32 speed, u16 doneCode);
    void ForgetObject(CCPageObject* obj);
    void StopFades();
    void CloseEditControl();
    // Ends the capturing object's drag as its release would; a holder that
    // does not take the release lets go all the same.
    void EndCapture();
    // Runs done once the manager dispatches no message: at once outside a
    // dispatch, otherwise when the outermost has let the page lock go. An
    // alert shown from it leaves the fade thread free to draw meanwhile.
    // Main thread only.
    void AfterDispatch(std::function<void()> done);

    CCMutex mutex;
    CCFader fader{&mutex};
    CCPageObject* capture = nullptr;
    CCPageObject* hover = nullptr;
    CCPageObject* previousHover = nullptr;
    CCEditCtrl* editControl = nullptr;
    CCTimerSet* timerSet = nullptr;
    CVSProcess* process = nullptr;
    u8 open = 0;
    void* nativeWindow = nullptr;
    CCDrawContext* drawContext = nullptr;
    u8 dirty = 0;
    CCRect dirtyRect{0, 0, 0, 0};
    u16 updateCount = 0;
    u8 drawingEnabled = 0;
    // During one dispatch: the capturing object that declined the mouse message.
    CCPageObject* declinedCapture = nullptr;

    static constexpr u32 kHoverDelayMs = 400;

private:
    bool Deliver(CCMsg* msg);

    u32 dispatchDepth = 0;
    std::vector<std::function<void()>> afterDispatch;
};

// Keeps an update bracket open for its lifetime, so that no exception leaves one open.
// Without a manager (a page not yet placed) there is nothing to bracket.
class CCUpdateBracket
{
public:
    explicit CCUpdateBracket(CCPageManager* manager) : manager(manager)
    {
        if (manager != nullptr)
            manager->BeginUpdate();
    }
    ~CCUpdateBracket()
    {
        if (manager != nullptr)
            manager->EndUpdate();
    }
    CCUpdateBracket(const CCUpdateBracket&) = delete;
    CCUpdateBracket& operator=(const CCUpdateBracket&) = delete;

private:
    CCPageManager* manager;
};
