#include "toolkit/controls/CCPanel.h"

#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCDrawContext.h"

CCPanel::CCPanel(const CCRect& rect, u32 backgroundId, int, CCPageObject* owner, u16 groupMask)
    : CControl(CCID_NONE, rect, 0, 0, 0, owner, groupMask), backgroundId(backgroundId)
{
    if (groupMask == 0)
        LoadBackground();
}

CCPanel::~CCPanel() = default;

void CCPanel::DrawControl(CCDrawContext* ctx)
{
    LoadBackground();
    if (background != nullptr)
        ctx->DrawBitmap(background, {rect.left, rect.top}, {0, 0}, {0, 0});
}

CCRect CCPanel::OpaqueCover() const
{
    if (background == nullptr || !background->valid || !background->pixels || background->hasAlpha ||
        overlayBitmap != nullptr)
        return {0, 0, 0, 0};
    const CCRect image{rect.left, rect.top, rect.left + static_cast<i32>(background->width),
                       rect.top + static_cast<i32>(background->height)};
    return image.Overlaps(rect) ? image.Intersect(rect) : CCRect{0, 0, 0, 0};
}

// A read that failed (the archive gone or being replaced) is tried again when the
// panel is next shown, not at every draw while it stays shown.
void CCPanel::OnVisibilityChanged(bool nowVisible)
{
    if (nowVisible)
        LoadBackground();
    else if (background == nullptr)
        backgroundAsked = false;
}

void CCPanel::LoadBackground()
{
    if (backgroundAsked)
        return;
    backgroundAsked = true;
    CCSetBackgroundImage(this, backgroundId);
}
