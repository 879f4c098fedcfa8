/*
 * Builds CCBitmap and CCImageStrip by calling Load, and a strip then divides itself into frames by
 * frame count or by frame width. Load resets the bitmap and reports whether it is valid.
 */
#include "toolkit/CCBitmap.h"
#include "toolkit/CCImageStrip.h"

CCBitmap::CCBitmap(const char* archiveName, u32 id, u8 hasAlphaHint) : hasAlpha(hasAlphaHint)
{
    Load(archiveName, id);
}

CCImageStrip::CCImageStrip(const char* archiveName, u32 id, u8 hasAlphaHint, u16 count)
    : CCBitmap(archiveName, id, hasAlphaHint)
{
    SetFrameCount(count);
}

CCImageStrip::CCImageStrip(const char* archiveName, u32 id, u16 frameWidthInPixels, u8 hasAlphaHint)
    : CCBitmap(archiveName, id, hasAlphaHint)
{
    SetFrameWidth(frameWidthInPixels);
}

// No archive reader yet: every image is missing.
bool CCBitmap::Load(const char*, u32)
{
    Reset();
    return valid != 0;
}
