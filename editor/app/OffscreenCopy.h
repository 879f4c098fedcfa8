#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkit/draw/CCBitmap.h"

// Copies the offscreen (top-down rows of R, G, B, X bytes) into an image of
// opaque 32-bit pixels stored as B, G, R, A bytes (the framework's ARGB on a
// little-endian machine), one row at a time. The byte that the offscreen
// leaves undefined becomes alpha 255.
inline void CopyOffscreenRows(const CCBitmap& offscreen, std::uint8_t* image, std::ptrdiff_t imageRowBytes,
                              std::uint32_t width, std::uint32_t height)
{
    if (width > offscreen.width)
        width = offscreen.width;
    if (height > offscreen.height)
        height = offscreen.height;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const std::uint8_t* from = offscreen.ImageRow(y);
        std::uint8_t* to = image + static_cast<std::ptrdiff_t>(y) * imageRowBytes;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint32_t p;
            std::memcpy(&p, from + 4 * x, 4);
            // p holds X,B,G,R from the high byte down; the image wants A,R,G,B.
            const std::uint32_t q = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
            std::memcpy(to + 4 * x, &q, 4);
        }
    }
}
