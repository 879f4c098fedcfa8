/*
 * Sets a page object's background through the bitmap cache, releasing the old image before asking
 * for the new one.
 */
#include "toolkit/draw/CCBackgroundImage.h"

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCPageObject.h"

void CCSetBackgroundImage(CCPageObject* obj, u32 backgroundId)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    CCReleaseImage(obj->background);
    if (backgroundId != 0 && cache != nullptr)
        obj->background = cache->GetBitmap(backgroundId, 1);
}
