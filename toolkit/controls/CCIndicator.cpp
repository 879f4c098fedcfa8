/*
 * Shows one frame of an image strip, chosen by the value. The strip comes from the bitmap cache,
 * and UseStrip sizes the control to one frame and limits the range to the frame indices. Values
 * pushed through OnMessage arrive normalised. The destructor releases the strip.
 */
#include "toolkit/controls/CCIndicator.h"

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"

CCIndicator::CCIndicator(u32 id, const CCPoint& pos, u32 stripId, u16 frameCount, i32 value, u8 hasAlpha,
                         CCPageObject* owner, u16 groupMask)
    : CControl(id, CCRect{0, 0, 0, 0}, 0, 1, value, owner, groupMask)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    if (stripId != 0 && cache != nullptr)
        UseStrip(cache->GetImageStripByCount(stripId, frameCount, hasAlpha), pos);
}

CCIndicator::~CCIndicator()
{
    CCReleaseImage(strip);
}

void CCIndicator::UseStrip(CCImageStrip* newStrip, const CCPoint& pos)
{
    strip = newStrip;
    if (strip == nullptr)
        return;
    SetRect({pos.x, pos.y, pos.x + strip->frameWidth, pos.y + static_cast<i32>(strip->height)});
    // A strip of 8 frames gives the range 0..7.
    SetRange(0, static_cast<i32>(strip->frameCount) - 1);
}

bool CCIndicator::OnMessage(CCMsg* msg)
{
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    // The normalised fvalue is mapped onto the control's limits before it is set.
    SetValueFromMessage(FromNormalised(msg->fvalue), msg->redraw != 0, true, msg->force != 0);
    return true;
}

void CCIndicator::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown() || strip == nullptr)
        return;
    // A negative value draws frame 0.
    ctx->DrawStripFrame(strip, {rect.left, rect.top}, static_cast<u32>(value < 0 ? 0 : value));
}
