#pragma once

#include "toolkit/core/CCTypes.h"

// What a font is; the font cache's key, every field compared.
struct CCFontDesc
{
    u32 type = 1;
    u32 bold = 0;
    u8 size = 10;
    u8 italic = 0;
    // 1: no hinting and unfitted kerning; 0: auto-hinter forced, kerning grid-fitted.
    u8 noHinting = 0;
    u8 r = 0;
    u8 g = 0;
    u8 b = 0;
    u8 a = 255;
    u16 widthPercent = 100;
    // Extra advance after each glyph, in percent of its advance.
    i16 spacingPercent = 0;
};

inline bool operator==(const CCFontDesc& x, const CCFontDesc& y)
{
    return x.type == y.type && x.bold == y.bold && x.size == y.size && x.italic == y.italic &&
           x.noHinting == y.noHinting && x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a &&
           x.widthPercent == y.widthPercent && x.spacingPercent == y.spacingPercent;
}
inline bool operator!=(const CCFontDesc& x, const CCFontDesc& y) { return !(x == y); }
