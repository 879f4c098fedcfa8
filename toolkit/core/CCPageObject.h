#pragma once

#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCBitmap;
class CCDrawContext;
class CCFont;
struct CCFontDesc;
class CCMouseMsg;
class CCPageManager;
class CCTimerSet;
class CVSProcess;
class PARAMETER_TABLE;

// A node of the page tree. It owns its children; its rectangle is relative to the
// parent until it is added, in window coordinates afterwards.
class CCPageObject
{
public:
    CCPageObject();
    explicit CCPageObject(const CCRect& rect);
    CCPageObject(const CCRect& rect, CCPageObject* owner, u32 id, u16 groupMask);
    CCPageObject(const CCPageObject&) = delete;
    CCPageObject& operator=(const CCPageObject&) = delete;

    virtual ~CCPageObject();
    virtual void OnPlaced() {}
    virtual void OnChildAdded(CCPageObject*) {}
    virtual bool HandleMessage(CCMsg*) { return false; }
    virtual bool HandleMouse(CCMouseMsg*) { return false; }
    virtual void SetEnabled(bool enabled, u8 alpha);
    virtual void OnEnabledChanged(bool) {}
    virtual void SetShown(bool shown);
    virtual void OnVisibilityChanged(bool) {}
    virtual bool HitTest(const CCPoint& p);
    virtual void Invalidate(bool objectOnly);
    virtual void Draw(CCDrawContext*) {}
    // What Draw covers with opaque pixels whenever it draws at full context alpha and no tint.
    virtual CCRect OpaqueCover() const { return {0, 0, 0, 0}; }
    virtual void Redraw(CCDrawContext* ctx, CCPageObject* obj);
    virtual void ModifyGroupMask(u16 set, u16 clear);
    virtual u32 GetCursor(const CCPoint&) { return 0; }
    virtual CCFont* GetFont() { return font; }

    void AddChild(CCPageObject* child);
    CCPageObject* RemoveChild(CCPageObject* child);
    CCPageObject* FindChild(u32 id, bool recursive);
    bool FindDescendant(bool (*pred)(void* ctx, CCPageObject* obj), void* ctx);
    CCPageManager* GetManager();
    CCTimerSet* GetTimerSet();
    CVSProcess* GetProcess();
    PARAMETER_TABLE* GetParameterTable();
    void BindControls(CVSProcess* process, u32 count);

    void SetRect(const CCRect& r);
    static void Offset(CCPageObject* obj, i32 dx, i32 dy);
    CCPoint ToLocal(const CCPoint& p) const { return {p.x - rect.left, p.y - rect.top}; }

    void SetFont(CCFont* f) { font = f; }
    void SetFontDesc(const CCFontDesc& desc, const u8* ttfData, u32 size);
    void SetCapture(bool capture);
    void SelectGroups(u16 groups, u16 touched);
    void ApplyGroupVisibility(bool flag);
    void EnableLeaves(bool enabled, u8 alpha);

    bool Deliver(CCMsg* msg);
    bool Broadcast(CCMsg* msg);
    bool SendToParents(CCMsg* msg);
    bool SendToOwner(CCMsg* msg);

    void DrawTree(CCDrawContext* ctx, bool withChildren);
    void RedrawFrom(CCDrawContext* ctx, CCPageObject* obj);

    bool IsHitRectSet() const { return hitRect.left != hitRect.right; }
    bool IsVisibleAndShown() const { return visible && shown; }

    CCPageObject* parent = nullptr;
    CCPageObject* firstChild = nullptr;
    CCPageObject* nextSibling = nullptr;
    CCPageObject* owner = nullptr;
    CCRect rect{0, 0, 0, 0};
    CCRect hitRect{0, 0, 0, 0};
    u8 captured = 0;
    u8 enabled = 1;
    u8 visible = 1;
    u8 shown = 1;
    u8 hasGroupedChildren = 0;
    u16 groupMask = 0;
    u16 selectedGroups = 0;
    u32 id = CCID_NONE;
    // Written by the fade thread under the page-manager lock.
    u8 alpha = 255;
    CCFont* font = nullptr;
    u32 alignment = 0;
    CCBitmap* background = nullptr;
    u8 redrawDepth = 0;
    u8 normalAlpha = 255;
    u8 disabledAlpha = 48;
    u8 overlapsSibling = 0;
    u8 managesOwnGroups = 0;

    static constexpr int kMaxRedrawDepth = 7;
    static constexpr int kMaxRedrawChain = 32;

private:
    void EndCaptureWithin();
    void UpdateOverlapFlags();
    // Marks in ctx the largest opaque cover among the next few levels of descendants, drawn
    // later than this object and anything before the cover's owner; none in a faded or
    // tinted context. Gives whether it marked one.
    bool CoverByDescendant(CCDrawContext* ctx, u8 contextAlpha);
    CCPageObject* RootObject();
};
