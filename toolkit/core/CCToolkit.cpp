#include "toolkit/CCToolkit.h"

#include "toolkit/CCBitmapCache.h"
#include "toolkit/CCFontCache.h"
#include "toolkit/CCPreferenceManagerList.h"
#include "toolkit/CCStringRegistry.h"

namespace
{
u32 toolkitCount = 0;
bool registryHeld = false;
} // namespace

void CCInitToolkit()
{
    if (toolkitCount == 0)
    {
        CCBitmapCache::CreateInstance();
        CCFontCache::Start();
        if (!registryHeld)
        {
            CCStringRegistry::Acquire();
            registryHeld = true;
        }
        if (!CCPreferenceManagerList::Exists())
            CCPreferenceManagerList::Create();
        // X11 delivers the events after a pointer warp at once: no suppression interval to clear.
    }
    ++toolkitCount;
}

void CCExitToolkit()
{
    if (toolkitCount == 0)
        return;
    if (--toolkitCount != 0)
        return;
    CCBitmapCache::DeleteInstance();
    CCFontCache::Stop();
    if (registryHeld)
    {
        CCStringRegistry::Release();
        registryHeld = false;
    }
    CCPreferenceManagerList::Free();
}

u32 CCToolkitCount() { return toolkitCount; }
