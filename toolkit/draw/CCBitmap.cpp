/*
 * Owns a pixel buffer and the flags describing its layout. Create sizes and allocates a 32-bit
 * buffer, SetFromCoverage then fills it from an 8-bit mask, and Reset and FreePixels clear fields.
 */
#include "toolkit/draw/CCBitmap.h"

#include <cstring>
#include <limits>
#include <new>

#include "toolkit/core/CCPrefault.h"

namespace
{
// Below this a bitmap spans too few pages to be worth a call of its own.
constexpr std::size_t kPrefaultBytes = 64u << 10;
} // namespace

CCBitmap::CCBitmap() = default;

CCBitmap::~CCBitmap()
{
    FreePixels();
    valid = 0;
    width = 0;
    height = 0;
}

void CCBitmap::Reset()
{
    pixels = nullptr;
    width = 0;
    height = 0;
    premultiplied = 1;
    ignoreSourceAlpha = 0;
    valid = 0;
    flipped = 0;
    ignoreGlobalAlpha = 0;
}

void CCBitmap::FreePixels() { pixels = nullptr; }

bool CCBitmap::Create(u32 newWidth, u32 newHeight)
{
    FreePixels();
    valid = 0;
    hasAlpha = 1;
    premultiplied = 0;
    width = newWidth;
    height = newHeight;
    // Checking against max/4 before multiplying keeps 4 × width × height from overflowing; any
    // size too large throws instead.
    const std::size_t limit = std::numeric_limits<std::size_t>::max() / 4;
    if (newWidth != 0 && newHeight > limit / newWidth)
        throw std::bad_alloc();
    const std::size_t bytes = std::size_t{4} * newWidth * newHeight;
    pixels = CCPixels(new u8[bytes]);
    // Example: 128 × 128 gives 65536 bytes, which reaches the threshold and is prefaulted; 100 ×
    // 50 gives 20000 bytes and is not.
    if (bytes >= kPrefaultBytes)
        CCPrefaultForWriting(pixels.get(), bytes);
    std::memset(pixels.get(), 0xFF, bytes);
    valid = 1;
    return true;
}

void CCBitmap::SetFromCoverage(const u8* coverage, const u8 colour[3])
{
    if (!pixels || !hasAlpha || !coverage)
        return;
    // colour arrives as R, G, B but is written B, G, R, A. Example: (200, 100, 50) at coverage 128
    // gives B 25, G 50, R 100, A 128.
    const u32 r = colour[0];
    const u32 g = colour[1];
    const u32 b = colour[2];
    for (u32 y = 0; y < height; ++y)
    {
        const u8* in = coverage + std::size_t{width} * y;
        u8* out = ImageRow(y);
        for (u32 x = 0; x < width; ++x, out += 4)
        {
            const u32 c = in[x];
            out[0] = static_cast<u8>((b * c) >> 8);
            out[1] = static_cast<u8>((g * c) >> 8);
            out[2] = static_cast<u8>((r * c) >> 8);
            out[3] = static_cast<u8>(c);
        }
    }
}
