#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkit/draw/CCBitmap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One pixel: p holds X,B,G,R from the high byte down; the image wants A,R,G,B.
inline std::uint32_t OpaqueBgraFromRgbx(std::uint32_t p)
{
    return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// One row of count pixels; eight and four at a time where SSE2 is there (every x86-64).
inline void CopyOffscreenRow(const std::uint8_t* from, std::uint8_t* to, std::uint32_t count)
{
    std::uint32_t x = 0;
#if defined(__SSE2__)
    const __m128i green = _mm_set1_epi32(0x0000FF00);
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto convert = [&](__m128i p) {
        const __m128i rb = _mm_and_si128(p, redBlue);
        const __m128i swapped = _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16));
        return _mm_or_si128(_mm_or_si128(swapped, _mm_and_si128(p, green)), alpha);
    };
    for (; x + 8 <= count; x += 8)
    {
        const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x), convert(p0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x + 16), convert(p1));
    }
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x),
                         convert(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x))));
#endif
    for (; x < count; ++x)
    {
        std::uint32_t p;
        std::memcpy(&p, from + 4 * x, 4);
        const std::uint32_t q = OpaqueBgraFromRgbx(p);
        std::memcpy(to + 4 * x, &q, 4);
    }
}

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
        CopyOffscreenRow(offscreen.ImageRow(y), image + static_cast<std::ptrdiff_t>(y) * imageRowBytes, width);
}

// Copies the columns [left, right) of the rows [top, bottom) the same way, each
// pixel to its own place in the image; what lies outside the offscreen is skipped.
inline void CopyOffscreenArea(const CCBitmap& offscreen, std::uint8_t* image, std::ptrdiff_t imageRowBytes,
                              std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    left = std::max<std::int32_t>(left, 0);
    top = std::max<std::int32_t>(top, 0);
    right = std::min<std::int32_t>(right, static_cast<std::int32_t>(offscreen.width));
    bottom = std::min<std::int32_t>(bottom, static_cast<std::int32_t>(offscreen.height));
    for (std::int32_t y = top; y < bottom && left < right; ++y)
        CopyOffscreenRow(offscreen.ImageRow(static_cast<std::uint32_t>(y)) + 4 * left,
                         image + static_cast<std::ptrdiff_t>(y) * imageRowBytes + 4 * left,
                         static_cast<std::uint32_t>(right - left));
}
