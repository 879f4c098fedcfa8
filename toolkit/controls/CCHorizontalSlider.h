#pragma once

#include "toolkit/controls/CCSlider.h"

// The slider the page uses: a horizontal track with a step arrow at each end, a thumb
// dragged sideways with the cursor hidden, and a value label that can ride on the thumb.
class CCHorizontalSlider : public CCSlider
{
public:
    CCHorizontalSlider(u32 id, const CCRect& rect, CCPoint thumbInset, u32 trackId, u32 thumbId, i32 min, i32 max,
                       i32 value, CCPageObject* owner, u16 groupMask);
    ~CCHorizontalSlider() override = default;

    void OnPlaced() override;
    u32 GetCursor(const CCPoint&) override { return kCursorResizeLeftRight; }
    bool OnMouse(CCMouseMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;

    // The thumb's left edge as last drawn, in window coordinates.
    u16 thumbX = 0;
    u16 thumbXAtPress = 0;
    u8 labelFollowsThumb = 0;
    // Added to the thumb's right and bottom edges to give the label rectangle.
    CCPoint labelOffset{0, 0};

    static constexpr u32 kCursorResizeLeftRight = 304;
    static constexpr i32 kArrowWidth = 8;

private:
    bool OnPress(CCMouseMsg* msg);
    bool OnDragMove(CCMouseMsg* msg);
};
