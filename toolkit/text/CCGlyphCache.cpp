/*
 * Caches per face what FreeType gives for single glyphs: character-to-index lookups in a 256-slot
 * table, glyph measures keyed by index, and rendered bitmaps keyed by index and sub-pixel pen
 * offset. Lookups return references into the maps. A full map is emptied before the new entry goes
 * in, so neither map ever holds more than kLimit entries.
 */
#include "toolkit/text/CCGlyphCache.h"

#include FT_GLYPH_H

#include <algorithm>
#include <vector>

FT_UInt CCGlyphCache::Index(FT_Face face, char c)
{
    const auto slot = static_cast<u8>(c);
    if (!indexKnown[slot])
    {
        // Each byte goes in as a signed char, so bytes from 0x80 up map to no glyph.
        indices[slot] = FT_Get_Char_Index(face, FT_ULong(static_cast<long>(static_cast<signed char>(c))));
        indexKnown[slot] = true;
    }
    return indices[slot];
}

const CCGlyphCache::Measure& CCGlyphCache::GetMeasure(FT_Face face, FT_Int32 loadFlags, FT_UInt glyphIndex)
{
    const auto found = measures.find(glyphIndex);
    if (found != measures.end())
        return found->second;
    if (measures.size() >= kLimit)
        measures.clear();
    // The entry is made before loading, so a glyph that fails to load stays cached with loaded
    // false and is not tried again.
    Measure& m = measures[glyphIndex];
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return m;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        return m;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_SUBPIXELS, &m.box);
    m.advance = face->glyph->advance.x;
    m.lsbDelta = face->glyph->lsb_delta;
    m.rsbDelta = face->glyph->rsb_delta;
    m.loaded = true;
    FT_Done_Glyph(glyph);
    return m;
}

CCGlyphCache::Rendered& CCGlyphCache::GetRendered(FT_Face face, FT_Int32 loadFlags, FT_UInt glyphIndex,
                                                        FT_Vector pen, const u8 colour[3])
{
    FT_Vector fraction{pen.x & 63, pen.y & 63};
    // Six bits per fraction: glyph 5 at pen (130, 0) has fraction (2, 0) and key 5 << 12 | 2 << 6
    // = 20608.
    const u64 key = u64{glyphIndex} << 12 | u64(fraction.x) << 6 | u64(fraction.y);
    const auto found = rendered.find(key);
    if (found != rendered.end())
        return found->second;
    if (rendered.size() >= kLimit)
        rendered.clear();
    Rendered& r = rendered[key];
    // The transform shifts the outline by the pen's fraction before rendering; it is reset at once
    // so later loads of this face are unshifted.
    FT_Set_Transform(face, nullptr, &fraction);
    const FT_Error error = FT_Load_Glyph(face, glyphIndex, loadFlags | FT_LOAD_RENDER);
    FT_Set_Transform(face, nullptr, nullptr);
    if (error != 0)
        return r;
    const FT_GlyphSlot slot = face->glyph;
    r.loaded = true;
    r.advance = slot->advance;
    r.lsbDelta = slot->lsb_delta;
    r.rsbDelta = slot->rsb_delta;
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY)
    {
        std::vector<u8> coverage(std::size_t(bm.width) * bm.rows);
        // Copied row by row because the pitch may be wider than the width.
        for (unsigned row = 0; row < bm.rows; ++row)
            std::copy_n(bm.buffer + std::ptrdiff_t(row) * bm.pitch, bm.width, &coverage[std::size_t(row) * bm.width]);
        r.image.Create(bm.width, bm.rows);
        r.image.SetFromCoverage(coverage.data(), colour);
    }
    return r;
}
