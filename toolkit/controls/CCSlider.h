#pragma once

#include "toolkit/controls/CControl.h"

// A track image with a thumb image. The base holds the images and the geometry and
// handles pushed values and double clicks; CCHorizontalSlider lays it out, draws it
// and drags it.
class CCSlider : public CControl
{
public:
    CCSlider(u32 id, const CCRect& rect, CCPoint thumbInset, u32 trackId, u32 thumbId, i32 min, i32 max, i32 value,
             CCPageObject* owner, u16 groupMask);
    ~CCSlider() override;

    bool OnMessage(CCMsg* msg) override;
    // A double click on an arrow keeps the value; it still steps as a press afterwards.
    void OnDoubleClick(const CCPoint& point) override;

    CCBitmap* thumbBitmap = nullptr;
    CCPoint pressScreenPoint{0, 0};
    CCRect trackRect{0, 0, 0, 0};
    CCPoint thumbInset;
    CCRect rightArrowRect{0, 0, 0, 0};
    CCRect leftArrowRect{0, 0, 0, 0};
};
