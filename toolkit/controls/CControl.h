#pragma once

#include "toolkit/core/CCPageObject.h"
#include "toolkit/core/CCTypes.h"

class CCBitmap;
class CCDrawContext;
class CCMouseMsg;
class CCTextCtrl;

// Base of every control: an integer value with its limits and the value
// protocol. User changes go out as CCMSG_VALUE_CHANGED; values pushed in as
// CCMSG_SET_VALUE are taken silently, so they are never written back.
class CControl : public CCPageObject
{
public:
    CControl(u32 id, const CCRect& rect, i32 min, i32 max, i32 value, CCPageObject* owner, u16 groupMask);
    CControl();
    ~CControl() override;

    bool HandleMessage(CCMsg* msg) override;
    bool HandleMouse(CCMouseMsg* msg) override;
    void SetEnabled(bool enabled, u8 alpha) override;
    void SetShown(bool shown) override;
    bool HitTest(const CCPoint& p) override;
    void Draw(CCDrawContext* ctx) override;
    void ModifyGroupMask(u16 set, u16 clear) override;
    CCFont* GetFont() override { return font; }

    virtual void ForceUpdate(bool notify, bool redraw, bool objectOnly);
    virtual void SetValueForced(i32 v, bool notify, bool redraw, bool objectOnly);
    virtual void SetValue(i32 v, bool notify, bool redraw, bool objectOnly);
    virtual void SetNormalisedValue(f32 f);
    virtual void ResetToDefault();
    virtual void OnDoubleClick(const CCPoint& point);
    virtual f32 GetNormalised(i32 v);
    virtual bool OnMessage(CCMsg*) { return false; }
    virtual bool OnMouse(CCMouseMsg*) { return false; }
    virtual void DrawControl(CCDrawContext*) {}
    virtual void GetText(char* buffer, u32 size);
    virtual void SetLabelChars(u32) {}
    virtual void SetValueFromText(u32 sourceId, const char* text, bool normalised);
    virtual void OnLinkedTextCommit(u32, const char*) {}
    virtual void SetValueEx(i32 v, bool notify, bool redraw, bool objectOnly, bool force);
    virtual bool IsDirty() { return false; }

    // The range rule: symmetric around zero for a bipolar span, 1 for an empty one.
    static i32 RangeFor(i32 min, i32 max);
    void SetRange(i32 min, i32 max);
    i32 FromNormalised(f32 f);
    void SetValueCore(i32 value, bool notify, bool redraw, bool objectOnly, bool force, f32 fvalue);
    void SetValueFromMessage(i32 value, bool redraw, bool objectOnly, bool force);
    // A wheel event inside the control's rectangle moves the value one step, up
    // for a positive id (the id carries the signed wheel delta); false outside.
    bool StepByWheel(const CCMouseMsg* msg);
    void Refresh();
    void LinkTextCtrl(CCTextCtrl* field);
    void SetGroupDriver(bool drives, u32 base);
    void SetOverlayBitmap(u32 bitmapId);

    u32 id;
    i32 value = 0;
    i32 min = 0;
    i32 max = 0;
    i32 range = 1;
    u32 groupBase = 0;
    u8 groupDriver = 0;
    u8 rawValueMode = 0;
    u8 hovered = 0;
    u8 hoverDrawn = 0;
    u8 showValueLabel = 0;
    CCRect labelRect{0, 0, 0, 0};
    CCTextCtrl* linkedTextCtrl = nullptr;
    // Owned; released with delete[]. Whoever sets up the label allocates it
    // with CCONTROL_LABEL_SIZE bytes.
    char* labelText = nullptr;
    CCBitmap* overlayBitmap = nullptr;
    u8 hoverTint[4] = {0, 0, 0, 0};

    // The process this control is bound in, kept by CVSProcess so that a
    // destroyed control leaves its binding.
    CVSProcess* boundProcess = nullptr;
};

constexpr u32 CCONTROL_LABEL_SIZE = 32;
