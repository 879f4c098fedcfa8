#pragma once

#include "toolkit/controls/CCButtonMode.h"
#include "toolkit/controls/CControl.h"

class CCImageStrip;

// A two-state button (value 0 or 1) drawn from the frames of an image strip; its mode
// decides what a press and a release do. It takes no capture: the release reaches it
// through ordinary delivery, and only a button with a press in progress takes it.
class CCOnOffButton : public CControl
{
public:
    // The rectangle is the strip's frame size at pos; without a strip it stays empty.
    CCOnOffButton(u32 id, const CCPoint& pos, u32 stripId, u16 frameCount, u32 mode, i32 value, u8 hasAlpha,
                  CCPageObject* owner, u16 groupMask);
    // Frames as wide as rect; stripId 0 makes an invisible active area.
    CCOnOffButton(u32 id, const CCRect& rect, u32 stripId, u32 mode, i32 value, u8 hasAlpha, CCPageObject* owner,
                  u16 groupMask);
    ~CCOnOffButton() override;

    void OnEnabledChanged(bool isEnabled) override;
    u32 GetCursor(const CCPoint&) override;
    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;

    // The strip frame for the current press, value and hover state.
    u32 CurrentFrame() const;

    u8 pressed = 0;
    u8 mouseOver = 0;
    CCImageStrip* strip = nullptr;
    u32 mode;
};
