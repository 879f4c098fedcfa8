#include "toolkit/controls/CCPanel.h"

#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/draw/CCDrawContext.h"

CCPanel::CCPanel(const CCRect& rect, u32 backgroundId, int, CCPageObject* owner, u16 groupMask)
    : CControl(CCID_NONE, rect, 0, 0, 0, owner, groupMask)
{
    CCSetBackgroundImage(this, backgroundId);
}

CCPanel::~CCPanel() = default;

void CCPanel::DrawControl(CCDrawContext* ctx)
{
    if (background != nullptr)
        ctx->DrawBitmap(background, {rect.left, rect.top}, {0, 0}, {0, 0});
}
