#pragma once

#include "toolkit/controls/CControl.h"

class CCImageStrip;

// Shows the strip frame its value selects; it never takes the mouse.
class CCIndicator : public CControl
{
public:
    // The rectangle is one frame at pos and the range 0..frames - 1; without a strip
    // the rectangle stays empty and the range 0..1.
    CCIndicator(u32 id, const CCPoint& pos, u32 stripId, u16 frameCount, i32 value, u8 hasAlpha, CCPageObject* owner,
                u16 groupMask);
    ~CCIndicator() override;

    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg*) override { return false; }
    void DrawControl(CCDrawContext* ctx) override;

    // Takes a strip the caller keeps: lays the indicator out over it as the constructor does.
    void UseStrip(CCImageStrip* newStrip, const CCPoint& pos);

    CCImageStrip* strip = nullptr;
};
