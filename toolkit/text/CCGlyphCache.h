#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstddef>
#include <unordered_map>

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/core/CCTypes.h"

// What one face at one size gives for its glyphs: character indices, the measures of loaded
// glyphs and the glyphs rendered in the font's colour at a pen position within a pixel. A glyph
// rendered at a whole-pixel shift of that pen is the same image, shifted.
// The cache takes no lock of its own: its font calls it under the font lock, on any thread.
// Each map is emptied when it reaches its bound; a returned entry lives until the next call.
class CCGlyphCache
{
public:
    struct Measure
    {
        bool loaded = false; // the glyph loaded and gave an outline
        FT_BBox box{0, 0, 0, 0}; // outline box at pen (0, 0), 26.6, not grid-fitted
        FT_Pos advance = 0;
        // How far hinting moved the left and right edges (26.6); 0 without hinting.
        FT_Pos lsbDelta = 0;
        FT_Pos rsbDelta = 0;
    };

    struct Rendered
    {
        bool loaded = false;
        FT_Vector advance{0, 0};
        FT_Pos lsbDelta = 0;
        FT_Pos rsbDelta = 0;
        // Whole pixels from the pen's pixel to the image's left column and top row (upwards).
        i32 left = 0;
        i32 top = 0;
        CCBitmap image; // valid only for a glyph with coverage
    };

    static constexpr std::size_t kLimit = 1024;

    FT_UInt Index(FT_Face face, char c);
    const Measure& GetMeasure(FT_Face face, FT_Int32 loadFlags, FT_UInt glyphIndex);
    // pen is the glyph's 26.6 position; only its fraction of a pixel selects the image.
    Rendered& GetRendered(FT_Face face, FT_Int32 loadFlags, FT_UInt glyphIndex, FT_Vector pen,
                          const u8 colour[3]);

private:
    std::array<FT_UInt, 256> indices{};
    std::array<bool, 256> indexKnown{};
    std::unordered_map<FT_UInt, Measure> measures;
    std::unordered_map<u64, Rendered> rendered;
};
