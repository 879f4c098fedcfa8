#pragma once

#include "toolkit/controls/CControl.h"

// A container that draws its background image and never takes the mouse itself;
// mouse messages still reach its children. A panel of a group (a view the page shows
// one at a time) reads its image when it is first shown, not when it is made: a page
// starts faster without the images of the views it does not show yet.
class CCPanel : public CControl
{
public:
    CCPanel(const CCRect& rect, u32 backgroundId, int unused, CCPageObject* owner, u16 groupMask);
    ~CCPanel() override;

    bool HandleMouse(CCMouseMsg*) override { return false; }
    void DrawControl(CCDrawContext* ctx) override;
    CCRect OpaqueCover() const override;
    void OnVisibilityChanged(bool nowVisible) override;

private:
    // Once while the panel is shown: an image that cannot be read is not asked for
    // again at every draw.
    void LoadBackground();

    const u32 backgroundId;
    bool backgroundAsked = false;
};
