#pragma once

#include "toolkit/core/CCTypes.h"

constexpr int CCHOOK_RESOURCE_DATA = 0;
constexpr int CCHOOK_DEFAULT_FONT = 2;

// Transforms an image blob in place right after it is read from the archive;
// data is aligned for 32-bit access. The result is ignored.
using ResourceDataHook = u32 (*)(u32 archiveIndex, u32 resourceId, u32* data, u32 size);
// Any hook as stored; each slot is cast back to its own type when called.
using CCHookFunction = void (*)();

// Kind 0: the resource-data hook. Kind 2: the default-font hook. Kind 1: an
// unread slot, also taken as the default-font hook. Other kinds are ignored.
void CCSetHook(int kind, CCHookFunction hook);
void CCSetHook(int kind, ResourceDataHook hook);

ResourceDataHook CCGetResourceDataHook();
CCHookFunction CCGetDefaultFontHook();
