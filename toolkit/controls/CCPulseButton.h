#pragma once

#include "toolkit/controls/CCButtonMode.h"
#include "toolkit/controls/CControl.h"

class CCImageStrip;

// A two-state button whose on frame fades in over its dimmed base frame, or keeps
// pulsing with bounce, stepped by a repeating 50 ms timer of the tree's timer set.
class CCPulseButton : public CControl
{
public:
    CCPulseButton(u32 id, const CCRect& rect, u32 stripId, u32 mode, i32 value, u8 hasAlpha, CCPageObject* owner,
                  u16 groupMask);
    ~CCPulseButton() override;

    u32 GetCursor(const CCPoint&) override;
    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;
    void SetValueEx(i32 v, bool notify, bool redraw, bool objectOnly, bool force) override;
    void OnEnabledChanged(bool isEnabled) override;

    // One timer tick of the pulse.
    void Step();

    static constexpr u32 kStepMs = 50;

    u8 pressed = 0;
    u8 pulsing = 0;
    u8 level = 0;
    u16 timerId = 0;
    u32 phase = 0;
    CCImageStrip* strip = nullptr;
    u32 mode;
    u8 bounce = 0;
};
