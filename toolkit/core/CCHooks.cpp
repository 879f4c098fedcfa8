/*
 * Stores the process-wide hooks in three slots, plus the default-font hook taken from kind 1 or
 * kind 2.
 */
#include "toolkit/core/CCHooks.h"

namespace
{
// Slot 1 is written but never read here.
CCHookFunction hookSlots[3] = {nullptr, nullptr, nullptr};
CCHookFunction defaultFontHook = nullptr;
} // namespace

void CCSetHook(int kind, CCHookFunction hook)
{
    switch (kind)
    {
    case CCHOOK_RESOURCE_DATA:
        hookSlots[0] = hook;
        break;
    case 1:
        hookSlots[1] = hook;
        // Kinds 1 and 2 share the default-font hook, so whichever was set last wins.
        defaultFontHook = hook;
        break;
    case CCHOOK_DEFAULT_FONT:
        hookSlots[2] = hook;
        defaultFontHook = hook;
        break;
    default:
        break;
    }
}

// Stored as the generic pointer type and cast back by CCGetResourceDataHook.
void CCSetHook(int kind, ResourceDataHook hook) { CCSetHook(kind, reinterpret_cast<CCHookFunction>(hook)); }

ResourceDataHook CCGetResourceDataHook() { return reinterpret_cast<ResourceDataHook>(hookSlots[0]); }

CCHookFunction CCGetDefaultFontHook() { return defaultFontHook; }
