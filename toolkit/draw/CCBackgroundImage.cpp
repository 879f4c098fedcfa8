#include "toolkit/CCBackgroundImage.h"

#include "toolkit/CCBitmapCache.h"
#include "toolkit/CCPageObject.h"

void CCSetBackgroundImage(CCPageObject* obj, u32 backgroundId)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    CCReleaseImage(obj->background);
    if (backgroundId != 0 && cache != nullptr)
        obj->background = cache->GetBitmap(backgroundId, 1);
}
