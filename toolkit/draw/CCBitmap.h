#pragma once

#include <cstddef>
#include <memory>

#include "toolkit/core/CCPoint.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"
#include "toolkit/draw/CCPixels.h"

// A plain pixel buffer. Source images are stored bottom-up with bytes B, G, R (A);
// a flipped bitmap (the draw context's target) is top-down with bytes R, G, B, X.
class CCBitmap
{
public:
    CCBitmap();
    // Loads image id from the archive (null name: the application's archive);
    // afterwards valid tells whether it was found.
    CCBitmap(const char* archiveName, u32 id, u8 hasAlpha);
    virtual ~CCBitmap();

    CCBitmap(const CCBitmap&) = delete;
    CCBitmap& operator=(const CCBitmap&) = delete;

    void Reset();
    void FreePixels();
    // Opaque white, 32-bit, not premultiplied. Running out of memory throws std::bad_alloc.
    bool Create(u32 width, u32 height);
    // coverage: width x height bytes, rows top-down. The bitmap must come from Create of that size.
    void SetFromCoverage(const u8* coverage, const u8 colour[3]);

    bool Load(const char* archiveName, u32 id);
    void ReadFromArchive(const char* resourceFolder, const char* fileName, u32 archiveIndex, u32 id,
                         bool* fileExists);

    // The caller guarantees that targetRect lies inside the 32-bit target, the source region
    // inside the source, that both are valid and that alpha is not 0. tint is R, G, B;
    // (0, 0, 0) or null means none.
    static void Blit(CCBitmap* target, const CCBitmap* source, const CCRect& targetRect,
                     const CCPoint& sourcePoint, u8 alpha, const u8 tint[3]);

    // 4 x width for 32-bit pixels; 3 x width rounded up to a multiple of 4 for 24-bit ones.
    std::size_t RowBytes() const
    {
        return hasAlpha ? std::size_t{4} * width : (std::size_t{3} * width + 3) & ~std::size_t{3};
    }
    std::size_t BufferBytes() const { return RowBytes() * height; }
    // Image row y (counted from the top) wherever the layout stores it.
    u8* ImageRow(u32 y) { return pixels.get() + RowBytes() * (flipped ? y : height - 1 - y); }
    const u8* ImageRow(u32 y) const { return pixels.get() + RowBytes() * (flipped ? y : height - 1 - y); }
    // Bytes from one image row to the next one down.
    std::ptrdiff_t ImageRowStep() const
    {
        const auto bytes = static_cast<std::ptrdiff_t>(RowBytes());
        return flipped ? bytes : -bytes;
    }

    CCPixels pixels;
    u32 width = 0;
    u32 height = 0;
    u8 hasAlpha = 0;
    u8 premultiplied = 1;
    u8 ignoreSourceAlpha = 0;
    u8 valid = 0;
    u8 flipped = 0;
    u8 ignoreGlobalAlpha = 0;
};
