#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit/text/CCFontDesc.h"
#include "toolkit/core/CCMutex.h"
#include "toolkit/core/CCTypes.h"

class CCFont;

// The process-wide font library and the fonts shared by descriptor.
class CCFontCache
{
public:
    // The font whose descriptor equals desc, else a new one (the caller's face
    // data when both are given, else the built-in face). The data is not part
    // of the key. Fonts belong to the cache.
    static CCFont* GetFont(const CCFontDesc& desc, const u8* fontData = nullptr, u32 fontSize = 0);

    // Toolkit start and stop: stop deletes every font the cache made.
    static void Start();
    static void Stop();
    static bool IsStarted();
    static FT_Library Library();
    static CCMutex& Lock();
    static u32 CachedCount();
};

// The page objects' default font: built-in faces, {1, 0, 10 px, white}. Null
// while the toolkit is not started.
CCFont* CCGetDefaultFont();
