#pragma once

#include "toolkit/CControl.h"

// A single-line text field showing its own parameter's display text or that
// of a linked control.
class CCTextCtrl : public CControl
{
public:
    CCTextCtrl(u32 id, const CCRect& rect, CCPageObject* owner, u16 groupMask);

    // Keeps at most maxLength characters.
    void SetText(const char* newText, bool redraw);
    void SetEditable(bool isEditable) { editable = isEditable ? 1 : 0; }

    char text[256] = {};
    CControl* linkedControl = nullptr;
    u32 maxLength = 255;
    u8 forwardCommit = 0;
    u8 editable = 1;
    u32 rightCap = 3;
};
