/*
 * Implements the root of the page tree, which owns the timer set, the fader and the open edit
 * field. Deliver takes the recursive mutex for a whole message, offers it first to the manager,
 * then to the mouse capture, then to each child, and ends by updating the hover timer and the
 * cursor. Redraws made inside an update bracket collect into dirtyRect, and the outermost
 * EndUpdate flushes it. Callbacks queued with AfterDispatch run once the outermost DispatchMessage
 * returns.
 */
#include "toolkit/core/CCPageManager.h"

#include "toolkit/services/CCCursor.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/services/CCEditCtrl.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageException.h"
#include "toolkit/time/CCTimerSet.h"

CCPageManager::CCPageManager(const CCRect& r) : CCPageObject(r, nullptr, CCID_NONE, 0), timerSet(new CCTimerSet(this)) {}

CCPageManager::~CCPageManager()
{
    delete timerSet;
    timerSet = nullptr;
    // A field still open as the window closes reports nowhere: its owner goes next.
    if (editControl != nullptr)
    {
        editControl->Detach();
        delete editControl;
        editControl = nullptr;
    }
    {
        CCLock lock(mutex);
        // Each child's destructor must unlink itself from firstChild, or this loop cannot advance.
        while (firstChild != nullptr)
            delete firstChild;
        capture = hover = previousHover = nullptr;
    }
}

void CCPageManager::BeginUpdate()
{
    CCLock lock(mutex);
    // Only the outermost bracket resets the dirty area.
    if (updateCount++ == 0)
        dirty = 0;
}

void CCPageManager::EndUpdate()
{
    CCLock lock(mutex);
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updateCount == 0)
        return;
    // Only the outermost EndUpdate flushes, and only when something was drawn.
    if (updateCount-- == 1 && dirty && drawContext != nullptr)
        FlushRect(dirtyRect);
}

void CCPageManager::RedrawRect(const CCRect& r, CCPageObject* obj)
{
    CCLock lock(mutex);
    // Drawing must be enabled with exactly the value 1.
    if (drawContext == nullptr || drawingEnabled != 1)
        return;
    drawContext->PushClip();
    drawContext->IntersectClip(obj != nullptr ? obj->rect : r);
    Redraw(drawContext, obj);
    const CCRect area = drawContext->GetClip();
    // Outside a bracket the area goes to the screen at once. Inside one, it is merged into
    // dirtyRect.
    if (updateCount == 0)
        FlushRect(area);
    else if (dirty)
        dirtyRect = dirtyRect.Union(area);
    else
    {
        dirtyRect = area;
        dirty = 1;
    }
    drawContext->PopClip();
}

void CCPageManager::Redraw(CCDrawContext* ctx, CCPageObject* obj)
{
    // Checked before taking the lock, so a disabled manager never waits on it.
    if (!drawingEnabled)
        return;
    CCLock lock(mutex);
    CCPageObject::Redraw(ctx, obj);
}

void CCPageManager::Invalidate(bool objectOnly)
{
    if (!open)
        return;
    CCMsg msg(CCMSG_REDRAW, this, static_cast<u8>(objectOnly));
    HandleMessage(&msg);
}

bool CCPageManager::HandleMessage(CCMsg* msg)
{
    CCUpdateBracket bracket(this);
    return OnMessage(msg);
}

bool CCPageManager::OnMessage(CCMsg* msg)
{
    if (msg == nullptr)
        return false;
    if (msg->code == CCMSG_TIMER)
    {
        // Of all the timers, only the hover timer is answered here.
        if (msg->id != CCTIMER_HOVER)
            return false;
        // Every page object hears the hover timeout, with the current hover object as its source.
        CCMsg timeout(CCMSG_HOVER_TIMEOUT, hover, 0);
        if (firstChild != nullptr)
            firstChild->Broadcast(&timeout);
        return true;
    }
    if (msg->code == CCMSG_REDRAW)
    {
        // An objectOnly request redraws just its source. Otherwise everything within the source's
        // rectangle is redrawn.
        CCPageObject* source = msg->source != nullptr ? msg->source : this;
        RedrawRect(source->rect, msg->objectOnly ? source : nullptr);
        return true;
    }
    return false;
}

bool CCPageManager::DispatchMessage(CCMsg* msg)
{
    bool handled = false;
    {
        // Counts nested dispatches, and the destructor lowers the count even when Deliver returns
        // early.
        struct Depth
        {
            u32& depth;
            explicit Depth(u32& depth) : depth(depth) { ++depth; }
            ~Depth() { --depth; }
        } depth(dispatchDepth);
        handled = Deliver(msg);
    }
    // What came due may dispatch again, and queue more for its own end.
    while (dispatchDepth == 0 && !afterDispatch.empty())
    {
        std::vector<std::function<void()>> due;
        due.swap(afterDispatch);
        for (const std::function<void()>& done : due)
            done();
    }
    return handled;
}

// Outside any dispatch the callback runs at once. Inside one it waits for the outermost dispatch
// to end.
void CCPageManager::AfterDispatch(std::function<void()> done)
{
    if (dispatchDepth == 0)
        done();
    else
        afterDispatch.push_back(std::move(done));
}

bool CCPageManager::Deliver(CCMsg* msg)
{
    // Everything a message changes on the main thread, the fade thread may draw;
    // holding the lock for the whole delivery keeps the two apart.
    CCLock lock(mutex);
    CCUpdateBracket bracket(this);
    CCMouseMsg* mouse = dynamic_cast<CCMouseMsg*>(msg);
    // The manager answers first, which covers timers and redraw requests.
    if (mouse != nullptr ? HandleMouse(mouse) : HandleMessage(msg))
        return true;

    const bool tracking = mouse != nullptr && mouse->code == CCMSG_MOUSE_MOVE;
    if (tracking)
    {
        previousHover = hover;
        hover = nullptr;
    }
    // The capture that declines a mouse message meets it again in the tree below; it
    // tracks hover there but must not act on it twice (a relative drag would double).
    // A dispatch nested in that delivery hands the outer mark back when it ends.
    struct DeclinedCapture
    {
        CCPageObject*& slot;
        CCPageObject* const outer;
        ~DeclinedCapture() { slot = outer; }
    } declined{declinedCapture, declinedCapture};
    declinedCapture = nullptr;
    try
    {
        if (mouse != nullptr && capture != nullptr)
        {
            if (capture->HandleMouse(mouse))
                return true;
            // Marked, so that when the capture meets the message again while the children are
            // walked, HandleMouse skips OnMouse.
            declinedCapture = capture;
        }
        for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
            if (c->Broadcast(msg))
                return true;
        // When the pointer has left every hover object, the timer is started so that the hover
        // timeout still arrives.
        if (tracking && hover == nullptr && previousHover != nullptr && timerSet != nullptr)
            timerSet->StartOneShot(CCTIMER_HOVER, kHoverDelayMs);
        if (mouse != nullptr && enabled)
        {
            const CCPoint point{mouse->x, mouse->y};
            // The cursor comes from the hover object when there is one, and otherwise from the
            // manager.
            const u32 kind = hover != nullptr ? hover->GetCursor(point) : GetCursor(point);
            CCCursor::SetCursorKind(kind);
        }
    }
    catch (const CCPageException&)
    {
    }
    // Reached when nothing handled the message, or when a receiver threw CCPageException.
    return false;
}

void CCPageManager::SetHoverObject(CCPageObject* obj)
{
    // A disabled object never becomes the hover object.
    if (obj != nullptr && !obj->enabled)
        return;
    hover = obj;
    // The timer restarts only when the hover object is a different one.
    if (obj != previousHover && timerSet != nullptr)
        timerSet->StartOneShot(CCTIMER_HOVER, kHoverDelayMs);
}

void CCPageManager::SetObjectAlpha(CCPageObject* obj, u8 newAlpha, u32 speed, u16 doneCode)
{
    // Only an open manager and a visible object fade. Otherwise the alpha is set immediately.
    if (open && obj->IsVisibleAndShown())
    {
        fader.Add(obj, newAlpha, speed, doneCode);
        return;
    }
    // A fade still pending would overwrite the alpha set here.
    fader.RemoveExact(obj);
    obj->alpha = newAlpha;
    obj->Invalidate(true);
    // Without a fade, the completion code is broadcast right away.
    if (doneCode != 0)
    {
        CCMsg done(doneCode);
        obj->Broadcast(&done);
    }
}

void CCPageManager::ForgetObject(CCPageObject* obj)
{
    // Clears every reference the manager holds to obj and then to all of its descendants,
    // recursively.
    fader.Remove(obj);
    if (capture == obj)
        capture = nullptr;
    if (hover == obj)
        hover = nullptr;
    if (previousHover == obj)
        previousHover = nullptr;
    if (editControl != nullptr && editControl->owner == obj)
        editControl->Detach();
    for (CCPageObject* c = obj->firstChild; c != nullptr; c = c->nextSibling)
        ForgetObject(c);
}

void CCPageManager::StopFades()
{
    // The fader is suspended first, so nothing starts again while it is being cleared.
    fader.SetSuspended(true);
    fader.Clear();
}

void CCPageManager::CloseEditControl()
{
    if (editControl == nullptr)
        return;
    CCEditCtrl* control = editControl;
    // The member is cleared before Close, so anything reached during Close already sees no open
    // field.
    editControl = nullptr;
    control->Close();
    delete control;
}

void CCPageManager::EndCapture()
{
    CCPageObject* holder = capture;
    if (holder == nullptr)
        return;
    // Off the page, so that no control takes the release for a click of its own.
    CCMouseMsg release;
    release.code = CCMSG_MOUSE_UP;
    release.x = release.y = -1;
    // The mark is cleared so the holder's OnMouse really handles this release.
    if (declinedCapture == holder)
        declinedCapture = nullptr;
    holder->HandleMouse(&release);
    // If the holder still has the capture after the release, it is released here and the cursor is
    // shown again.
    if (capture == holder)
    {
        holder->SetCapture(false);
        CCCursor::Show();
    }
}
