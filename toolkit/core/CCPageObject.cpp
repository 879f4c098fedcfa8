/*
 * Implements the page tree: each object links its children in a singly linked sibling list, finds
 * its manager by walking to the root, and takes that manager's lock while it changes the tree.
 * Adding a child shifts its rectangle into window coordinates by the parent's origin, binds it to
 * the process parameters and shows it; removing undoes the shift and hides it. Messages go down
 * through Broadcast, up through SendToParents, or along owner links, and Invalidate sends a redraw
 * message up the parent chain. Drawing narrows the clip and multiplies alpha at each level, and a
 * partial redraw repaints only the chain above the changed object.
 */
#include "toolkit/core/CCPageObject.h"

#include <typeinfo>

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/CVSProcess.h"

namespace {

// Context alpha times an object's alpha, rounded down.
u8 MultiplyAlpha(u8 context, u8 alpha)
{
    // Multiplies in 32 bits so that 255 * 255 cannot overflow, then divides by 255: 128 and 128
    // give 16384 / 255 = 64, and a context alpha of 255 leaves the object's alpha unchanged.
    return static_cast<u8>(static_cast<u32>(context) * alpha / 255);
}

bool IsMouse(const CCMsg* msg)
{
    // Deliver uses this test to choose between HandleMouse and HandleMessage.
    return dynamic_cast<const CCMouseMsg*>(msg) != nullptr;
}

// Holds the page-manager lock of a tree for a structural change; no-op outside one.
class TreeLock
{
public:
    explicit TreeLock(CCPageManager* manager) : manager(manager)
    {
        if (manager != nullptr)
            manager->mutex.lock();
    }
    ~TreeLock()
    {
        if (manager != nullptr)
            manager->mutex.unlock();
    }
    TreeLock(const TreeLock&) = delete;
    TreeLock& operator=(const TreeLock&) = delete;

private:
    CCPageManager* manager;
};

}

CCPageObject::CCPageObject() : font(CCGetDefaultFont()) {}

CCPageObject::CCPageObject(const CCRect& rect) : rect(rect), font(CCGetDefaultFont()) {}

CCPageObject::CCPageObject(const CCRect& rect, CCPageObject* owner, u32 id, u16 groupMask)
    : owner(owner), rect(rect), groupMask(groupMask), id(id), font(CCGetDefaultFont())
{
    // An object made with the disabled id starts disabled at alpha 48, and SetEnabled never
    // changes it afterwards.
    if (id == CCID_DISABLED)
    {
        enabled = 0;
        alpha = 48;
    }
}

CCPageObject::~CCPageObject()
{
    // The manager is looked up before unlinking, because once this object leaves its parent its
    // root is no longer the manager.
    CCPageManager* manager = GetManager();
    {
        TreeLock lock(manager);
        if (parent != nullptr)
        {
            if (manager != nullptr)
                manager->ForgetObject(this);
            parent->RemoveChild(this);
        }
        // Each child's destructor unlinks it through RemoveChild on this object, so firstChild
        // moves on until the list is empty.
        while (firstChild != nullptr)
            delete firstChild;
    }
    CCReleaseImage(background);
}

CCPageObject* CCPageObject::RootObject()
{
    CCPageObject* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    return root;
}

// The manager is the tree's root, so a subtree not yet added under one gets null here and in every
// lookup built on this.
CCPageManager* CCPageObject::GetManager()
{
    return dynamic_cast<CCPageManager*>(RootObject());
}

CCTimerSet* CCPageObject::GetTimerSet()
{
    CCPageManager* manager = GetManager();
    return manager != nullptr ? manager->timerSet : nullptr;
}

CVSProcess* CCPageObject::GetProcess()
{
    CCPageManager* manager = GetManager();
    return manager != nullptr ? manager->process : nullptr;
}

PARAMETER_TABLE* CCPageObject::GetParameterTable()
{
    CVSProcess* process = GetProcess();
    return process != nullptr ? process->GetParameterTable() : nullptr;
}

// Recomputed in full after each structural change by comparing every pair of siblings, n(n-1)/2
// tests for n children; Redraw reads the flag to repaint whole sibling lists.
void CCPageObject::UpdateOverlapFlags()
{
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        c->overlapsSibling = 0;
    for (CCPageObject* a = firstChild; a != nullptr; a = a->nextSibling)
        for (CCPageObject* b = a->nextSibling; b != nullptr; b = b->nextSibling)
            if (a->rect.Overlaps(b->rect))
                a->overlapsSibling = b->overlapsSibling = 1;
}

// Appends at the end of the sibling list, so a later child is drawn over earlier ones and is
// offered broadcasts after them.
void CCPageObject::AddChild(CCPageObject* child)
{
    if (child == nullptr)
        return;
    CCPageManager* manager = GetManager();
    {
        TreeLock lock(manager);
        if (child->groupMask != 0)
            hasGroupedChildren = 1;
        child->parent = this;
        child->nextSibling = nullptr;
        CCPageObject** link = &firstChild;
        while (*link != nullptr)
            link = &(*link)->nextSibling;
        *link = child;
        // The child's rectangle was relative to this object until now; shifting its subtree by
        // this object's origin makes it absolute, e.g. a child at (5,5) under a parent at (100,40)
        // lands at (105,45).
        Offset(child, rect.left, rect.top);
        UpdateOverlapFlags();
    }
    // Binding, showing and the callbacks run after the lock's block has ended, so overridden
    // callbacks run without the tree lock held.
    if (manager != nullptr && manager->process != nullptr && manager->process->GetParameterTable() != nullptr)
        child->BindControls(manager->process, manager->process->count);
    child->SetShown(true);
    child->OnPlaced();
    OnChildAdded(child);
}

// Searches direct children first, then each child's subtree in order, so the child is removed from
// whichever descendant holds it; null means it is found nowhere.
CCPageObject* CCPageObject::RemoveChild(CCPageObject* child)
{
    if (child == nullptr)
        return nullptr;
    CCPageObject** link = &firstChild;
    while (*link != nullptr && *link != child)
        link = &(*link)->nextSibling;
    if (*link == nullptr)
    {
        for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
            if (CCPageObject* found = c->RemoveChild(child))
                return found;
        return nullptr;
    }
    {
        // The lock is taken only once the child is found, and Offset reverses the origin shift
        // that AddChild applied.
        TreeLock lock(GetManager());
        *link = child->nextSibling;
        child->parent = nullptr;
        child->nextSibling = nullptr;
        Offset(child, -rect.left, -rect.top);
        UpdateOverlapFlags();
    }
    child->SetShown(false);
    return child;
}

// Depth-first and pre-order: a child is tested before its descendants and before later siblings,
// so the first match in drawing order is returned.
CCPageObject* CCPageObject::FindChild(u32 wanted, bool recursive)
{
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
    {
        if (!recursive)
        {
            if (c->id == wanted)
                return c;
            continue;
        }
        if (c->id == wanted)
            return c;
        if (CCPageObject* found = c->FindChild(wanted, true))
            return found;
    }
    return nullptr;
}

// This object itself is not tested; the search stops at the first descendant for which pred
// returns true.
bool CCPageObject::FindDescendant(bool (*pred)(void* ctx, CCPageObject* obj), void* ctx)
{
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        if (pred(ctx, c) || c->FindDescendant(pred, ctx))
            return true;
    return false;
}

void CCPageObject::BindControls(CVSProcess* process, u32 count)
{
    if (process == nullptr)
        return;
    // Ids at or above count are not bound, but their children are still visited.
    if (id < count)
        process->BindControl(id, this);
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        c->BindControls(process, count);
}

// Moving the origin goes through Offset so that hitRect and the children move with it; the size is
// then taken from r as given.
void CCPageObject::SetRect(const CCRect& r)
{
    if (r.left != rect.left || r.top != rect.top)
        Offset(this, r.left - rect.left, r.top - rect.top);
    rect = r;
}

void CCPageObject::Offset(CCPageObject* obj, i32 dx, i32 dy)
{
    obj->rect.Offset(dx, dy);
    // An unset hitRect, with left equal to right, stays unset because both edges move together.
    obj->hitRect.Offset(dx, dy);
    for (CCPageObject* c = obj->firstChild; c != nullptr; c = c->nextSibling)
    {
        Offset(c, dx, dy);
        // OnPlaced is called for every descendant of obj but not for obj itself.
        c->OnPlaced();
    }
}

void CCPageObject::SetFontDesc(const CCFontDesc& desc, const u8* ttfData, u32 size)
{
    font = CCFontCache::GetFont(desc, ttfData, size);
}

// A manager has at most one capturing object: taking capture clears the previous holder's flag and
// repaints it. Releasing clears the manager's pointer only when it points here, but this object's
// flag is cleared and repainted either way.
void CCPageObject::SetCapture(bool capture)
{
    CCPageManager* manager = GetManager();
    if (manager == nullptr)
        return;
    if (capture)
    {
        CCPageObject* previous = manager->capture;
        if (previous != nullptr && previous != this)
        {
            manager->capture = nullptr;
            previous->captured = 0;
            previous->Invalidate(false);
        }
        manager->capture = this;
    }
    else if (manager->capture == this)
    {
        // Another object's capture is not ours to release.
        manager->capture = nullptr;
    }
    captured = capture;
    Invalidate(false);
}

void CCPageObject::SetEnabled(bool enable, u8 newAlpha)
{
    // A call that would leave the state as it is returns before any fade starts.
    if (id == CCID_DISABLED || (enabled != 0) == enable)
        return;
    if (!enable)
        EndCaptureWithin();
    enabled = enable;
    OnEnabledChanged(enable);
    // A nonzero newAlpha applies at once and cancels this object's running fade; zero fades to
    // normalAlpha or disabledAlpha at speed 20 with done code CCMSG_FADE_DONE.
    if (newAlpha != 0)
    {
        if (CCPageManager* manager = GetManager())
            manager->fader.RemoveExact(this);
        alpha = newAlpha;
        Invalidate(true);
        return;
    }
    if (CCPageManager* manager = GetManager())
        manager->SetObjectAlpha(this, enable ? normalAlpha : disabledAlpha, 20, CCMSG_FADE_DONE);
}

// Only objects without children change, so containers keep their own enabled flag, and Broadcast
// still stops at a disabled container.
void CCPageObject::EnableLeaves(bool enable, u8 newAlpha)
{
    if (firstChild == nullptr)
    {
        SetEnabled(enable, newAlpha);
        return;
    }
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        c->EnableLeaves(enable, newAlpha);
}

void CCPageObject::SetShown(bool show)
{
    // Only this object's own change from shown to hidden ends a capture; each child checks its own
    // change in the recursive call.
    if (!show && shown)
        EndCaptureWithin();
    shown = show;
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        c->SetShown(show);
}

// A disabled or hidden control takes no release any more, so the drag it holds
// ends here, while it still can: else the capture and the hidden pointer stay.
void CCPageObject::EndCaptureWithin()
{
    CCPageManager* manager = GetManager();
    if (manager == nullptr)
        return;
    // Walking up from the capturing object ends the capture when this object or any of its
    // descendants holds it.
    for (CCPageObject* o = manager->capture; o != nullptr; o = o->parent)
        if (o == this)
        {
            manager->EndCapture();
            return;
        }
}

bool CCPageObject::HitTest(const CCPoint& p)
{
    // A set hitRect replaces rect for hit testing; an unset one, with left equal to right, falls
    // back to rect.
    return IsHitRectSet() ? hitRect.Contains(p) : rect.Contains(p);
}

void CCPageObject::ModifyGroupMask(u16 set, u16 clear)
{
    // Bits are set before they are cleared, so a bit in both ends up cleared: mask 0x1 with set
    // 0x2 and clear 0x2 stays 0x1.
    groupMask = static_cast<u16>((groupMask | set) & ~clear);
}

// With touched zero, each grouped child is shown exactly when it shares a bit with groups.
// Otherwise children in groups are shown, those only in touched are hidden, and the rest keep
// their state: with groups 0x1 and touched 0x2, mask 0x1 shows, 0x2 hides and 0x4 is left alone.
void CCPageObject::SelectGroups(u16 groups, u16 touched)
{
    if (!hasGroupedChildren)
        return;
    selectedGroups = groups;
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
    {
        if (c->groupMask == 0)
            continue;
        if (touched == 0)
            c->ApplyGroupVisibility((c->groupMask & groups) != 0);
        else if ((c->groupMask & groups) != 0)
            c->ApplyGroupVisibility(true);
        else if ((c->groupMask & touched) != 0)
            c->ApplyGroupVisibility(false);
    }
}

void CCPageObject::ApplyGroupVisibility(bool flag)
{
    // For a grouped child of a parent with grouped children, the parent's selectedGroups decide
    // and flag is ignored; any other object takes flag.
    const bool show = parent != nullptr && parent->hasGroupedChildren && groupMask != 0
                          ? (groupMask & parent->selectedGroups) != 0
                          : flag;
    if (!show && visible)
        EndCaptureWithin();
    visible = show;
    OnVisibilityChanged(visible != 0);
    if (managesOwnGroups)
        return;
    // Children get the original flag and decide again by their own parent's selection;
    // managesOwnGroups stops the descent.
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        c->ApplyGroupVisibility(flag);
}

bool CCPageObject::Deliver(CCMsg* msg)
{
    if (IsMouse(msg))
        return HandleMouse(static_cast<CCMouseMsg*>(msg));
    return HandleMessage(msg);
}

// Depth-first until one object takes the message: this object first, then each child's subtree in
// order. A hidden subtree is skipped unless the message asks for hidden delivery, and a disabled
// one is always skipped.
bool CCPageObject::Broadcast(CCMsg* msg)
{
    if (!IsVisibleAndShown() && !msg->deliverHidden)
        return false;
    if (!enabled)
        return false;
    if (Deliver(msg))
        return true;
    for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
        if (c->Broadcast(msg))
            return true;
    return false;
}

bool CCPageObject::SendToParents(CCMsg* msg)
{
    // Starts at the parent, not at this object, and the nearest ancestor that takes the message
    // ends the walk.
    for (CCPageObject* p = parent; p != nullptr; p = p->parent)
        if (p->Deliver(msg))
            return true;
    return false;
}

bool CCPageObject::SendToOwner(CCMsg* msg)
{
    // Follows owner links, which need not match the parent chain, up to the first owner that takes
    // the message.
    for (CCPageObject* o = owner; o != nullptr; o = o->owner)
        if (o->Deliver(msg))
            return true;
    return false;
}

void CCPageObject::Invalidate(bool objectOnly)
{
    // A hidden object asks for no repaint; otherwise the message carries this object and
    // objectOnly up to the first ancestor that takes it.
    if (!IsVisibleAndShown())
        return;
    CCMsg msg(CCMSG_REDRAW, this, static_cast<u8>(objectOnly));
    SendToParents(&msg);
}

void CCPageObject::DrawTree(CCDrawContext* ctx, bool withChildren)
{
    if (!IsVisibleAndShown())
        return;
    // The clip is pushed here and popped at the end, so this object's narrowing never reaches its
    // siblings.
    ctx->PushClip();
    ctx->IntersectClip(rect);
    if (!ctx->GetClip().IsEmpty())
    {
        const u8 saved = ctx->GetAlpha();
        // Alpha compounds down the tree: a child at 128 under a context at 128 draws at 64.
        const u8 a = MultiplyAlpha(saved, alpha);
        ctx->SetAlpha(a);
        if (a != 0)
        {
            // Once drawing reaches the cover's owner the cover is dropped, so the owner and
            // whatever follows it draw normally.
            if (ctx->GetCoverOwner() == this)
                ctx->SetCovered({0, 0, 0, 0}, nullptr);
            // Only a full subtree draw with no cover already active looks for one; it stays set
            // while this object and the descendants before its owner draw, and is cleared
            // afterwards.
            const bool covers = withChildren && ctx->GetCoverOwner() == nullptr && CoverByDescendant(ctx, a);
            Draw(ctx);
            if (withChildren)
                for (CCPageObject* c = firstChild; c != nullptr; c = c->nextSibling)
                    c->DrawTree(ctx, true);
            if (covers)
                ctx->SetCovered({0, 0, 0, 0}, nullptr);
        }
        ctx->SetAlpha(saved);
    }
    ctx->PopClip();
}

namespace
{
// The best candidate so far: its owner, the visible part of its opaque cover, and that part's area
// in pixels.
struct Cover
{
    const CCPageObject* owner = nullptr;
    CCRect rect{0, 0, 0, 0};
    i64 area = 0;
};

// Only where every object on the way is shown at full alpha is the cover drawn as declared.
void FindCover(const CCPageObject* obj, const CCRect& clip, int depth, Cover& best)
{
    for (const CCPageObject* c = obj->firstChild; c != nullptr; c = c->nextSibling)
    {
        // A skipped child's subtree is not searched either, since it cannot draw at full alpha.
        if (!c->IsVisibleAndShown() || c->alpha != 255 || !c->rect.Overlaps(clip))
            continue;
        const CCRect inside = c->rect.Intersect(clip);
        const CCRect cover = c->OpaqueCover();
        if (cover.Width() > 0 && cover.Height() > 0 && cover.Overlaps(inside))
        {
            const CCRect shown = cover.Intersect(inside);
            // The area is computed in 64 bits so that two large sides cannot overflow; only a
            // strictly larger area replaces the candidate, so on a tie the earlier one stays.
            const i64 area = i64{shown.Width()} * shown.Height();
            if (area > best.area)
                best = Cover{c, shown, area};
        }
        // The clip narrows to each child's part as the search goes deeper; with the 3 passed by
        // CoverByDescendant, children, grandchildren and great-grandchildren are searched.
        if (depth > 1)
            FindCover(c, inside, depth - 1, best);
    }
}
} // namespace

bool CCPageObject::CoverByDescendant(CCDrawContext* ctx, u8 contextAlpha)
{
    const u8* tint = ctx->GetTint();
    // Any nonzero tint channel, or a context alpha below 255, rules out a cover, since OpaqueCover
    // holds only for untinted full-alpha drawing.
    if (contextAlpha != 255 || (tint[0] | tint[1] | tint[2]) != 0)
        return false;
    Cover best;
    FindCover(this, ctx->GetClip(), 3, best);
    if (best.owner == nullptr)
        return false;
    ctx->SetCovered(best.rect, best.owner);
    return true;
}

void CCPageObject::Redraw(CCDrawContext* ctx, CCPageObject* obj)
{
    // Nested redraws stop at kMaxRedrawDepth (7); deeper requests are dropped.
    if (redrawDepth >= kMaxRedrawDepth)
        return;
    ++redrawDepth;
    if (obj == nullptr)
    {
        // With no object named, this object and all of its later siblings are drawn in full.
        for (CCPageObject* o = this; o != nullptr; o = o->nextSibling)
            o->DrawTree(ctx, true);
        --redrawDepth;
        return;
    }

    ctx->PushClip();
    const u8 saved = ctx->GetAlpha();
    // The ancestors only narrow the clip and tell whether anything shows; their
    // alpha is applied again while the chain is drawn, so it must not stay in the
    // context here, or a partial redraw would come out fainter than a full one.
    u8 a = saved;
    // Stops once the accumulated alpha reaches zero, because nothing below such an ancestor can
    // show.
    for (CCPageObject* anc = obj->parent; anc != nullptr && a != 0; anc = anc->parent)
    {
        ctx->IntersectClip(anc->rect);
        a = MultiplyAlpha(a, anc->alpha);
    }
    if (a != 0)
    {
        // An object that overlaps a sibling cannot be repainted by its own chain alone, since the
        // sibling drawn over it would be left out, so the whole sibling list is redrawn inside the
        // narrowed clip.
        if (obj->overlapsSibling)
            Redraw(ctx, nullptr);
        else
            RedrawFrom(ctx, obj);
    }
    ctx->SetAlpha(saved);
    ctx->PopClip();
    --redrawDepth;
}

void CCPageObject::RedrawFrom(CCDrawContext* ctx, CCPageObject* obj)
{
    ctx->PushClip();
    ctx->IntersectClip(obj->rect);
    const u8 a = ctx->GetAlpha();
    // A fully transparent context or an empty clip leaves nothing to draw.
    if (a == 0 || ctx->GetClip().IsEmpty())
    {
        ctx->PopClip();
        return;
    }

    CCPageObject* chain[kMaxRedrawChain];
    int count = 0;
    // The chain runs from obj up through its ancestors and holds at most kMaxRedrawChain (32)
    // entries.
    for (CCPageObject* o = obj; o != nullptr && count < kMaxRedrawChain; o = o->parent)
        chain[count++] = o;
    for (int i = 0; i < count; ++i)
        if (!chain[i]->IsVisibleAndShown())
        {
            ctx->PopClip();
            return;
        }

    // At full context alpha, drawing starts at the opaque-backed object nearest obj among the
    // fully opaque upper part of the chain. For obj, a panel and a window that both have opaque
    // backgrounds, it starts at the panel and skips the window.
    int start = count - 1;
    if (a == 255)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            CCPageObject* o = chain[i];
            if (!o->IsVisibleAndShown() || o->alpha != 255)
                break;
            if (o->background != nullptr && !o->background->hasAlpha)
                start = i;
        }
    }

    // Each entry draws only itself, then its alpha is folded into the context, so obj draws at its
    // ancestors' compounded alpha; obj's children then draw in full.
    for (int i = start; i >= 0; --i)
    {
        CCPageObject* o = chain[i];
        if (!o->IsVisibleAndShown())
            break;
        o->DrawTree(ctx, false);
        ctx->SetAlpha(MultiplyAlpha(ctx->GetAlpha(), o->alpha));
    }
    for (CCPageObject* c = obj->firstChild; c != nullptr; c = c->nextSibling)
        c->DrawTree(ctx, true);

    // Restores the alpha this call began with, undoing the folding done above.
    ctx->SetAlpha(a);
    ctx->PopClip();
}
