/*
 * Loads every manifest image back from the built archive through the toolkit, the way the program
 * itself would, and reports each image that fails a check. The toolkit gets its bundle id, archive
 * name, decipher hook and resource folder before the first load, and it is shut down after the
 * last.
 */
#include "tools/artwork/ArchiveVerify.h"

#include <cstdio>

#include "platform/ResourceCipher.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"

namespace
{
bool Premultiplied(const CCBitmap& bitmap)
{
    // Premultiplied pixels never have a colour byte above the alpha byte, which is taken here as
    // byte 3 of each 4-byte pixel.
    for (u32 y = 0; y < bitmap.height; ++y)
    {
        const u8* row = bitmap.ImageRow(y);
        for (u32 x = 0; x < bitmap.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (row[4 * x + u32(c)] > row[4 * x + 3])
                    return false;
    }
    return true;
}
} // namespace

int VerifyArchive(const std::vector<ArtworkEntry>& entries, const std::string& resourceFolder)
{
    CCInitToolkit();
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
    CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
    CCSetResourceFolder(resourceFolder);
    int failures = 0;
    for (const auto& e : entries)
    {
        CCImageStrip* strip = CCGetBitmapCache()->GetImageStripByCount(e.id, u16(e.frames), e.bits == 32);
        const char* fault = nullptr;
        // The checks run in order, and the first failure is the only one reported for that image.
        if (!strip)
            fault = "does not load";
        else if (int(strip->frameWidth) != e.frameWidth || int(strip->frameCount) != e.frames ||
                 int(strip->height) != e.height)
            fault = "has the wrong size or frame count";
        else if (strip->hasAlpha != (e.bits == 32))
            fault = "has the wrong depth";
        else if (strip->hasAlpha && !Premultiplied(*strip))
            fault = "is not premultiplied";
        if (fault)
        {
            std::fprintf(stderr, "rq5_archive: image %u %s\n", e.id, fault);
            ++failures;
        }
        CCGetBitmapCache()->Release(strip);
    }
    CCExitToolkit();
    if (failures == 0)
        std::printf("rq5_archive: all %zu images verified\n", entries.size());
    return failures == 0 ? 0 : 1;
}
