/*
 * Reference-counted start and stop. Only the first CCInitToolkit starts the shared services, and
 * only the CCExitToolkit that brings the count back to zero stops them. registryHeld keeps Acquire
 * and Release paired. The preference list is created only if it does not exist yet, but it is
 * freed on every last exit.
 */
#include "toolkit/core/CCToolkit.h"

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/services/CCPreferenceManagerList.h"
#include "toolkit/core/CCStringRegistry.h"

namespace
{
// Number of starts not yet matched by a stop; CCToolkitCount reports it.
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
    // Without this guard, an extra stop would wrap the unsigned count to its maximum and block any
    // later teardown.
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
