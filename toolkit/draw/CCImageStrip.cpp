/*
 * Makes strips through named factories and splits the bitmap's width into equal frames; the frame
 * count and frame width are always set together.
 */
#include "toolkit/draw/CCImageStrip.h"

std::unique_ptr<CCImageStrip> CCImageStrip::ByFrameCount(const char* archiveName, u32 id, u8 hasAlpha, u16 frameCount)
{
    return std::make_unique<CCImageStrip>(archiveName, id, hasAlpha, frameCount);
}

std::unique_ptr<CCImageStrip> CCImageStrip::ByFrameWidth(const char* archiveName, u32 id, u16 frameWidth, u8 hasAlpha)
{
    return std::make_unique<CCImageStrip>(archiveName, id, frameWidth, hasAlpha);
}

void CCImageStrip::SetFrameCount(u16 count)
{
    frameCount = count;
    // A width of 300 split into 4 gives frames 75 wide; split into 400 it gives 0, so the count
    // drops to 0.
    frameWidth = count == 0 ? 0 : static_cast<u16>(width / count);
    if (frameWidth == 0)
        frameCount = 0;
}

void CCImageStrip::SetFrameWidth(u16 frameWidthInPixels)
{
    frameWidth = frameWidthInPixels;
    // A width of 300 with frames 128 wide gives 2 frames, and columns 256-299 are left unused.
    frameCount = frameWidthInPixels == 0 ? 0 : static_cast<u16>(width / frameWidthInPixels);
}
