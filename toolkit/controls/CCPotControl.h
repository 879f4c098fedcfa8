#pragma once

#include "toolkit/controls/CControl.h"

class CCImageStrip;

// The rotary knob: one frame of an image strip chosen by the value, turned with the
// mouse in the drag mode shared by every knob (rotary, vertical or horizontal drag).
class CCPotControl : public CControl
{
public:
    CCPotControl(u32 id, const CCRect& rect, i32 min, i32 max, u32 stripId, i32 value, u8 hasAlpha,
                 CCPageObject* owner, u16 groupMask, i32 knobOffsetX);
    ~CCPotControl() override;

    void OnPlaced() override;
    u32 GetCursor(const CCPoint& p) override;
    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;
    // Only a label font would use it, and no knob has one.
    void SetLabelChars(u32) override {}

    // The normalised angle of a window point: 0 at the start of the sweep, 1 at its end.
    // The point becomes relative to the rectangle's top-left. The centre itself has no
    // angle: the result is NaN and lastTurn stays.
    virtual f32 AngleFromPoint(CCPoint& point);

    i32 knobOffsetX;
    CCImageStrip* strip = nullptr;
    CCPoint pressScreenPoint{0, 0};
    f32 lastAngle = 0.0f;
    u32 guardState = 0;
    u16 frameCount = 0;
    f32 sweepStart = 0.1f;
    f32 sweepEnd = 0.9f;
    f32 sweepSpan = 0.8f;
    f32 sweepScale = 1.25f;
    f32 lastTurn = 0.0f;

    static constexpr i32 dragRotary = 0;
    static constexpr i32 dragVertical = 1;
    static constexpr i32 dragHorizontal = 2;
    // Read at every press, move and cursor query, so a change reaches every knob at once.
    static inline i32 dragMode = dragHorizontal;
    static constexpr i32 horizontalStepThreshold = 4;

private:
    bool OnPress(CCMouseMsg* msg);
    bool OnRotaryMove(const CCPoint& point);
    bool OnDragMove(CCMouseMsg* msg);
};
