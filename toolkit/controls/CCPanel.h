#pragma once

#include "toolkit/controls/CControl.h"

// A container that draws its background image and never takes the mouse itself;
// mouse messages still reach its children.
class CCPanel : public CControl
{
public:
    CCPanel(const CCRect& rect, u32 backgroundId, int unused, CCPageObject* owner, u16 groupMask);
    ~CCPanel() override;

    bool HandleMouse(CCMouseMsg*) override { return false; }
    void DrawControl(CCDrawContext* ctx) override;
    CCRect OpaqueCover() const override;
};
