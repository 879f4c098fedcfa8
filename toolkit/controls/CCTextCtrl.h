#pragma once

#include "toolkit/controls/CControl.h"

// A single-line text field showing its own parameter's display text or that
// of a linked control, edited in place by a native text field.
class CCTextCtrl : public CControl
{
public:
    CCTextCtrl(u32 id, const CCRect& rect, u32 backgroundId, CCPageObject* owner, u16 groupMask);
    CCTextCtrl(u32 id, const CCRect& rect, CCPageObject* owner, u16 groupMask);
    ~CCTextCtrl() override;

    // A field that is not editable is never hit.
    bool HitTest(const CCPoint& p) override;
    u32 GetCursor(const CCPoint& p) override;
    bool OnMouse(CCMouseMsg* msg) override;
    bool OnMessage(CCMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;
    void GetText(char* buffer, u32 size) override;

    // Keeps at most maxLength characters.
    void SetText(const char* newText, bool redraw);
    void SetEditable(bool isEditable) { editable = isEditable ? 1 : 0; }

    char text[256] = {};
    CControl* linkedControl = nullptr;
    u32 maxLength = 255;
    u8 forwardCommit = 0;
    u8 editable = 1;
    u32 rightCap = 3;

private:
    // The display text of parameter index, whole (not cut to maxLength); empty without one.
    void ShowDisplayText(u32 index);
};
