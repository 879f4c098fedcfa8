/*
 * Draws and measures single-line text with FreeType, using a supplied face or a built-in one
 * chosen by weight and slant. FreeType calls run under the font cache lock, and glyph indices,
 * measures and rendered images come from the font's glyph cache. MeasureText and DrawText walk a
 * string the same way: kerning, the edge correction, then the advance widened by spacingPercent,
 * so the measured width matches what is drawn. DrawText places the run by alignment and can
 * shorten centred text around an ellipsis.
 */
#include "toolkit/text/CCFont.h"

#include FT_GLYPH_H

#include <cstring>
#include <utility>

#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/text/CCBuiltInFaces.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFontCache.h"

namespace
{
constexpr FT_Int32 kLoadNoHinting = FT_LOAD_NO_HINTING;     // 2
constexpr FT_Int32 kLoadForceAutohint = FT_LOAD_FORCE_AUTOHINT; // 32

// Floors a 26.6 value to a whole pixel toward negative infinity; -1 becomes -64, where plain
// integer division would give 0.
FT_Pos FloorTo64(FT_Pos v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64) * 64; }

FT_Pos WithSpacing(FT_Pos advance, i16 spacingPercent)
{
    // spacingPercent 10 turns an advance of 640 into 704.
    return spacingPercent ? advance + advance * spacingPercent / 100 : advance;
}

// The auto-hinter rounds every advance to whole pixels on its own, after moving the glyph's
// edges; where the previous glyph's right edge and this one's left edge moved apart (or
// together) by more than half a pixel in all, this glyph steps a pixel back (or on), so the
// blank between two letters stays what their outlines leave.
FT_Pos EdgeRounding(FT_Pos previousRsbDelta, FT_Pos lsbDelta)
{
    const FT_Pos moved = previousRsbDelta - lsbDelta;
    // A previous rsb delta of 40 against an lsb delta of 0 gives 40 and a step of -64; 0 against
    // 40 gives -40 and a step of +64.
    return moved > 32 ? -64 : moved < -31 ? 64 : 0;
}
} // namespace

void CCFont::BuiltInFace(const CCFontDesc& d, const u8** data, u32* size)
{
    // bold must equal 1 exactly; any other value picks a face without bold.
    if (d.bold == 1 && !d.italic)
        *data = kLiberationSansBold, *size = kLiberationSansBoldSize;
    else if (d.bold == 1)
        *data = kLiberationSansBoldItalic, *size = kLiberationSansBoldItalicSize;
    else if (d.italic)
        *data = kLiberationSansItalic, *size = kLiberationSansItalicSize;
    else
        *data = kLiberationSansRegular, *size = kLiberationSansRegularSize;
}

CCFont::CCFont(const CCFontDesc& d) : CCFont(d, nullptr, 0) {}

CCFont::CCFont(const CCFontDesc& d, const u8* fontData, u32 fontSize) : desc(d), r(d.r), g(d.g), b(d.b), a(d.a)
{
    if (!fontData || !fontSize)
        BuiltInFace(d, &fontData, &fontSize);
    Open(fontData, fontSize);
}

void CCFont::Open(const u8* data, u32 size)
{
    CCLock hold(CCFontCache::Lock());
    FT_Library library = CCFontCache::Library();
    if (!library)
        return;
    if (FT_New_Memory_Face(library, data, FT_Long(size), 0, &face) != 0)
    {
        if (face)
            FT_Done_Face(face);
        face = nullptr;
        return;
    }
    const FT_F26Dot6 height = FT_F26Dot6(desc.size) * 64;
    // Sizes are in 26.6 units at 72 dpi, so one point is one pixel; widthPercent 50 at size 12
    // gives 384 wide by 768 high.
    FT_Set_Char_Size(face, FT_F26Dot6(desc.widthPercent) * height / 100, height, 72, 0);
    ComputeMetrics();
}

CCFont::~CCFont()
{
    CCLock hold(CCFontCache::Lock());
    if (face && CCFontCache::Library())
        FT_Done_Face(face);
}

FT_Int32 CCFont::LoadFlags() const { return desc.noHinting ? kLoadNoHinting : kLoadForceAutohint; }

void CCFont::ApplyKerning(FT_UInt previous, FT_UInt glyphIndex, FT_Vector& pen) const
{
    if (!FT_HAS_KERNING(face) || previous == 0 || glyphIndex == 0)
        return;
    FT_Vector kerning{0, 0};
    // Unfitted kerning keeps fractional values for unhinted text; only the x component moves the
    // pen.
    FT_Get_Kerning(face, previous, glyphIndex, desc.noHinting ? FT_KERNING_UNFITTED : FT_KERNING_DEFAULT, &kerning);
    pen.x += kerning.x;
}

FT_UInt CCFont::GlyphIndex(char c) { return glyphs.Index(face, c); }

void CCFont::ComputeMetrics()
{
    CCLock hold(CCFontCache::Lock());
    ascent = descent = 0;
    if (!face)
        return;
    // Ascent and descent come from the grid-fitted boxes of 'l' and 'y' in 26.6 units; descent is
    // 0 or negative.
    for (char c : {'l', 'y'})
    {
        if (FT_Load_Glyph(face, GlyphIndex(c), LoadFlags()) != 0)
            continue;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0)
            continue;
        FT_BBox box;
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
        descent = std::min<i32>(descent, i32(box.yMin));
        ascent = std::max<i32>(ascent, i32(box.yMax));
        FT_Done_Glyph(glyph);
    }
}

CCRect CCFont::MeasureText(const char* text)
{
    CCLock hold(CCFontCache::Lock());
    CCRect result{0, 0, 0, 0};
    if (!face || !text)
        return result;
    FT_Vector pen{0, 0};
    FT_BBox all{0, 0, 0, 0};
    bool any = false;
    FT_UInt previous = 0;
    FT_Pos previousRsbDelta = 0;
    for (const char* p = text; *p; ++p)
    {
        const FT_UInt glyphIndex = GlyphIndex(*p);
        ApplyKerning(previous, glyphIndex, pen);
        previous = glyphIndex;
        const CCGlyphCache::Measure& glyph = glyphs.GetMeasure(face, LoadFlags(), glyphIndex);
        // The exchange runs before the loaded check, so even an unloaded glyph replaces the
        // remembered rsb delta.
        const FT_Pos rsbDelta = std::exchange(previousRsbDelta, glyph.rsbDelta);
        if (!glyph.loaded)
            continue;
        pen.x += EdgeRounding(rsbDelta, glyph.lsbDelta);
        // The outline's box moved to the pen, then grid-fitted.
        const FT_BBox box{(glyph.box.xMin + pen.x) & -64, (glyph.box.yMin + pen.y) & -64,
                          (glyph.box.xMax + pen.x + 63) & -64, (glyph.box.yMax + pen.y + 63) & -64};
        // A glyph with an empty box, such as a space, still moves the pen but does not widen the
        // box.
        if (box.xMax > box.xMin && box.yMax > box.yMin)
        {
            if (!any)
                all = box;
            else
            {
                all.xMin = std::min(all.xMin, box.xMin);
                all.yMin = std::min(all.yMin, box.yMin);
                all.xMax = std::max(all.xMax, box.xMax);
                all.yMax = std::max(all.yMax, box.yMax);
            }
            any = true;
        }
        pen.x += WithSpacing(glyph.advance, desc.spacingPercent);
    }
    if (!any)
    {
        // Text with no inked glyph measures 0 wide and ascent - descent high.
        result.bottom = ascent - descent;
        return result;
    }
    // Stretching the box to the font's ascent and descent gives every line of one font at least
    // the same height.
    all.yMin = std::min<FT_Pos>(all.yMin, descent);
    all.yMax = std::max<FT_Pos>(all.yMax, ascent);
    result.right = i32(all.xMax - all.xMin);
    result.bottom = i32(all.yMax - all.yMin);
    return result;
}

u16 CCFont::GetTextWidth(const char* text)
{
    const CCRect m = MeasureText(text);
    // Rounds the 26.6 width up to pixels and adds one; a width of 640 gives 11.
    return u16(((m.right + 63) >> 6) + 1);
}

u16 CCFont::GetTextWidth(u32, const char* text) { return GetTextWidth(text); }

u8 CCFont::GetSize() { return desc.size; }

void CCFont::DrawCompactText(CCDrawContext*, const char*, const CCRect&, u32) {}

std::string CCFont::ShortenForWidth(const char* text, i32 rectW)
{
    std::string out;
    const size_t n = std::strlen(text);
    if (rectW <= 0 || n == 0)
        return out;
    // Takes characters from the front until the text is half the width wide, then adds "..." and
    // as many tail characters as fit after it.
    size_t next = 0;
    while (GetTextWidth(out.c_str()) < rectW / 2)
    {
        out += text[next++];
        if (next == n || GetTextWidth(out.c_str()) >= rectW)
            return out;
    }
    out += "...";
    const i32 taken = GetTextWidth(out.c_str());
    size_t endStart = n;
    // Moves endStart back while the tail plus the head and ellipsis stays narrower than rectW,
    // never into characters the head already took.
    while (endStart > next && GetTextWidth(text + endStart - 1) + taken < rectW)
        --endStart;
    for (size_t k = endStart; k < n; ++k)
    {
        out += text[k];
        if (k + 1 == n || GetTextWidth(out.c_str()) >= rectW)
            break;
    }
    return out;
}

void CCFont::DrawText(CCDrawContext* ctx, const char* text, const CCRect& rect, u32 align)
{
    CCLock hold(CCFontCache::Lock());
    if (!text || !*text)
        return;
    CCRect m = MeasureText(text);
    const i32 rectW = rect.Width(), rectH = rect.Height();
    std::string shortened;
    FT_Pos x = 0;
    switch (align)
    {
    case CCALIGN_RIGHT:
        // With rectW 100 and a measured width of 3200, right-aligned text starts at 3199, floored
        // below to 3136.
        x = FT_Pos(64) * rectW - m.right - 1;
        break;
    case CCALIGN_CENTER_ELLIPSIS:
        // Shortens only when the measured width in whole pixels exceeds the rect, then centres the
        // shortened text.
        if (m.right / 64 > rectW)
        {
            shortened = ShortenForWidth(text, rectW);
            text = shortened.c_str();
            m = MeasureText(text);
        }
        x = (FT_Pos(64) * rectW - m.right) / 2;
        break;
    case CCALIGN_CENTER:
        x = (FT_Pos(64) * rectW - m.right) / 2;
        break;
    default:
        break;
    }
    // With m.bottom 768, rectH 20 and size 12, y is (768 - 1280 + 384) / 2 = -64, one pixel up.
    FT_Pos y = (FT_Pos(m.bottom) - FT_Pos(64) * rectH + FT_Pos(32) * desc.size) / 2;
    x = FloorTo64(x);
    y = FloorTo64(y);
    if (!face || !ctx)
        return;

    const u8 colour[3] = {r, g, b};
    FT_Vector pen{x, y};
    FT_UInt previous = 0;
    FT_Pos previousRsbDelta = 0;
    for (const char* p = text; *p; ++p)
    {
        const FT_UInt glyphIndex = GlyphIndex(*p);
        ApplyKerning(previous, glyphIndex, pen);
        previous = glyphIndex;
        // The step is whole pixels, so the image rendered at the unstepped pen serves.
        CCGlyphCache::Rendered& glyph = glyphs.GetRendered(face, LoadFlags(), glyphIndex, pen, colour);
        const FT_Pos rsbDelta = std::exchange(previousRsbDelta, glyph.rsbDelta);
        if (!glyph.loaded)
            continue;
        pen.x += EdgeRounding(rsbDelta, glyph.lsbDelta);
        if (glyph.image.valid)
        {
            const i32 left = glyph.left + i32(pen.x >> 6);
            const i32 top = glyph.top + i32(pen.y >> 6);
            // The font's alpha is scaled by the context's (128 in a context of 128 gives 64), and
            // the context alpha is restored after each glyph.
            const u8 contextAlpha = ctx->GetAlpha();
            ctx->SetAlpha(u8(u32(a) * contextAlpha / 255));
            // Glyph tops count upward from the baseline, so the row is the rect top plus the font
            // size less top.
            ctx->DrawBitmap(&glyph.image, {rect.left + left, rect.top + desc.size - top}, {0, 0},
                            {i32(glyph.image.width), i32(glyph.image.height)});
            ctx->SetAlpha(contextAlpha);
        }
        pen.x += WithSpacing(glyph.advance.x, desc.spacingPercent);
        pen.y += glyph.advance.y;
    }
}
