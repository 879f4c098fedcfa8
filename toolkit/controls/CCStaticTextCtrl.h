#pragma once

#include <string>

#include "toolkit/controls/CControl.h"

// A text label over a background image; it is never hit, so it takes no mouse input.
class CCStaticTextCtrl : public CControl
{
public:
    CCStaticTextCtrl(u32 id, const CCRect& rect, CCFont* font, u32 backgroundId, CCPageObject* owner, u16 groupMask);
    ~CCStaticTextCtrl() override;

    bool HitTest(const CCPoint&) override { return false; }
    void DrawControl(CCDrawContext* ctx) override;
    void GetText(char* buffer, u32 size) override;

    // Null shows the empty text.
    void SetText(const char* newText);

    std::string text;
};
