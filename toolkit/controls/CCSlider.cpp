/*
 * Loads a slider's track and thumb bitmaps from the bitmap cache and handles pushed values and
 * double clicks. A rectangle with no width or height takes the track bitmap's size.
 */
#include "toolkit/controls/CCSlider.h"

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBitmapCache.h"

CCSlider::CCSlider(u32 controlId, const CCRect& r, CCPoint inset, u32 trackId, u32 thumbId, i32 minimum, i32 maximum,
                   i32 initial, CCPageObject* ownerObject, u16 groups)
    : CControl(controlId, r, minimum, maximum, initial, ownerObject, groups), thumbInset(inset)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    if (cache == nullptr)
        return;
    if (trackId != 0)
    {
        background = cache->GetBitmap(trackId, 1);
        // The rectangle {10,20,10,20} with a 100×8 track becomes {10,20,110,28}.
        if (background != nullptr && (rect.right <= rect.left || rect.bottom <= rect.top))
        {
            rect.right = rect.left + static_cast<i32>(background->width);
            rect.bottom = rect.top + static_cast<i32>(background->height);
        }
    }
    if (thumbId != 0)
        thumbBitmap = cache->GetBitmap(thumbId, 0);
}

CCSlider::~CCSlider()
{
    CCReleaseImage(thumbBitmap);
}

bool CCSlider::OnMessage(CCMsg* msg)
{
    if (msg->code != CCMSG_SET_VALUE)
        return false;
    SetValueFromMessage(FromNormalised(msg->fvalue), msg->redraw != 0, true, msg->force != 0);
    return true;
}

void CCSlider::OnDoubleClick(const CCPoint& point)
{
    // A double click on either arrow leaves the value; anywhere else it resets to the default.
    if (rightArrowRect.Contains(point) || leftArrowRect.Contains(point))
        return;
    ResetToDefault();
}
