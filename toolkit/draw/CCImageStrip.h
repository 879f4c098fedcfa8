#pragma once

#include <memory>

#include "toolkit/draw/CCBitmap.h"

// A row of equal-width frames side by side; columns beyond frameCount x frameWidth are never drawn.
class CCImageStrip : public CCBitmap
{
public:
    CCImageStrip() = default;
    CCImageStrip(const char* archiveName, u32 id, u8 hasAlpha, u16 frameCount);
    CCImageStrip(const char* archiveName, u32 id, u16 frameWidth, u8 hasAlpha);

    // With integer literals the two constructors above are ambiguous; these say which is meant.
    static std::unique_ptr<CCImageStrip> ByFrameCount(const char* archiveName, u32 id, u8 hasAlpha,
                                                      u16 frameCount);
    static std::unique_ptr<CCImageStrip> ByFrameWidth(const char* archiveName, u32 id, u16 frameWidth,
                                                      u8 hasAlpha);

    // Both truncate. A count or width of 0, or an image narrower than one frame, leaves a strip
    // with no frames, which draws nothing.
    void SetFrameCount(u16 count);
    void SetFrameWidth(u16 frameWidthInPixels);

    u16 frameWidth = 0;
    u16 frameCount = 0;
};
