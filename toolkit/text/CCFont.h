#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "toolkit/text/CCFontDesc.h"
#include "toolkit/text/CCGlyphCache.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCDrawContext;

// One face at one pixel size with a colour, width and spacing. Every FreeType
// call runs under the font lock. Text is 8-bit; bytes from 0x80 up are drawn
// as the face's missing glyph.
class CCFont
{
public:
    // The built-in face that desc chooses.
    explicit CCFont(const CCFontDesc& desc);
    // The caller's face data when both are given, else the built-in face.
    CCFont(const CCFontDesc& desc, const u8* fontData, u32 fontSize);
    virtual ~CCFont();
    CCFont(const CCFont&) = delete;
    CCFont& operator=(const CCFont&) = delete;

    virtual void DrawText(CCDrawContext* ctx, const char* text, const CCRect& rect, u32 align);
    virtual void DrawCompactText(CCDrawContext* ctx, const char* text, const CCRect& rect, u32 align);
    // Whole pixels: ((W + 63) >> 6) + 1 of the measured width W, kept to 16 bits.
    virtual u16 GetTextWidth(const char* text);
    virtual u16 GetTextWidth(u32 ignored, const char* text);
    virtual u8 GetSize();

    // {0, 0, W, H} in 26.6 units.
    CCRect MeasureText(const char* text);
    void ComputeMetrics();
    bool HasFace() const { return face != nullptr; }
    const CCFontDesc& GetDesc() const { return desc; }
    i32 GetAscent() const { return ascent; }
    i32 GetDescent() const { return descent; }

    // The built-in face chosen for a descriptor: bold only when bold is 1.
    static void BuiltInFace(const CCFontDesc& desc, const u8** data, u32* size);
    // The text that CCALIGN_CENTER_ELLIPSIS draws in a rectangle rectW pixels wide.
    std::string ShortenForWidth(const char* text, i32 rectW);

private:
    void Open(const u8* data, u32 size);
    FT_Int32 LoadFlags() const;
    FT_UInt GlyphIndex(char c);
    // Moves the pen by the kerning between two glyphs, when the face has any.
    void ApplyKerning(FT_UInt previous, FT_UInt glyphIndex, FT_Vector& pen) const;

    FT_Face face = nullptr;
    CCGlyphCache glyphs;
    CCFontDesc desc;
    u8 r, g, b, a;
    i32 ascent = 0;
    i32 descent = 0;
};
