#include "toolkit/core/CCPage.h"

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCDrawContext.h"

CCPage::CCPage(u32 pageId, const CCRect& r, u32 backgroundId) : CCPageObject(r), pageId(pageId), backgroundId(backgroundId)
{
    if (backgroundId != 0)
        if (CCBitmapCache* cache = CCGetBitmapCache())
            background = cache->GetBitmap(backgroundId, 1);
}

void CCPage::OnPlaced()
{
    // Moving an ancestor places the page again; its content is built only once.
    if (built)
        return;
    built = true;
    CreateUI();
}

void CCPage::Draw(CCDrawContext* ctx)
{
    if (background != nullptr)
        ctx->DrawBitmap(background, {0, 0}, {0, 0}, {0, 0});
    DrawContent(ctx);
}
