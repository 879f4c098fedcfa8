/*
 * Checks that CCFont's cached glyphs give exactly the pixels of direct FreeType drawing. FreshText
 * reloads each glyph to measure it and then renders it at the pen with the same kerning, edge
 * steps, spacing and alpha arithmetic. The first test crosses faces, texts, alignments, rectangle
 * offsets and context alphas, and draws each text twice. The second test pushes many glyphs
 * through fractional pen positions.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFont.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/core/CCToolkit.h"

namespace
{

// Floors a 26.6 value to a whole pixel, rounding toward negative infinity. For example, 100
// becomes 64 and -10 becomes -64.
FT_Pos FloorTo64(FT_Pos v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64) * 64; }
// Adds the percent of the advance, with integer division truncating toward zero. For example, 640
// at 7% gives 640 + 44 = 684, and at -5% gives 640 - 32 = 608.
FT_Pos WithSpacing(FT_Pos advance, i16 percent) { return percent ? advance + advance * percent / 100 : advance; }
// A pixel back or on where hinting moved two neighbouring edges by more than half a pixel.
FT_Pos EdgeStep(FT_Pos previousRsbDelta, FT_Pos lsbDelta)
{
    const FT_Pos moved = previousRsbDelta - lsbDelta;
    // The thresholds are asymmetric: a move of exactly 32 is kept, while -32 already steps. For
    // example, a previous rsb_delta of 40 with an lsb_delta of 0 gives 40, which pulls the pen
    // back 64.
    return moved > 32 ? -64 : moved < -31 ? 64 : 0;
}

// Text drawn with every glyph loaded afresh to measure it and loaded and rendered again at the
// pen, as it was before glyphs were cached: the pixels the font must still give.
class FreshText
{
public:
    // Opens the same built-in face data the font would choose. The horizontal size is scaled by
    // widthPercent: size 14 at 83% gives a height of 896 and a width of 743 in 26.6 units.
    // FreeType treats the vertical resolution of 0 as equal to the horizontal one.
    explicit FreshText(const CCFontDesc& d) : desc(d)
    {
        FT_Init_FreeType(&library);
        const u8* data = nullptr;
        u32 size = 0;
        CCFont::BuiltInFace(desc, &data, &size);
        FT_New_Memory_Face(library, data, FT_Long(size), 0, &face);
        const FT_F26Dot6 height = FT_F26Dot6(desc.size) * 64;
        FT_Set_Char_Size(face, FT_F26Dot6(desc.widthPercent) * height / 100, height, 72, 0);
    }
    ~FreshText()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FreshText(const FreshText&) = delete;
    FreshText& operator=(const FreshText&) = delete;

    // No hinting when noHinting is set; otherwise the autohinter is forced.
    FT_Int32 Flags() const { return desc.noHinting ? FT_LOAD_NO_HINTING : FT_LOAD_FORCE_AUTOHINT; }
    // The char goes through signed char, so bytes from 0x80 up become negative. Converted to
    // FT_ULong they become very large codes, not their Latin-1 values.
    FT_UInt Index(char c) const { return FT_Get_Char_Index(face, FT_ULong(static_cast<long>(static_cast<signed char>(c)))); }
    void Kern(FT_UInt previous, FT_UInt index, FT_Vector& pen) const
    {
        // Fitted kerning is used for hinted text and unfitted kerning for unhinted text. Nothing
        // is added without a kerning table or when either glyph is missing.
        if (!FT_HAS_KERNING(face) || previous == 0 || index == 0)
            return;
        FT_Vector k{0, 0};
        FT_Get_Kerning(face, previous, index, desc.noHinting ? FT_KERNING_UNFITTED : FT_KERNING_DEFAULT, &k);
        pen.x += k.x;
    }

    // Joins the grid-fitted boxes of every glyph placed at the pen, then stretches the vertical
    // span to cover ascent and descent. right holds the total width and bottom the total height.
    // Text with no ink gives a width of 0 and a height of ascent minus descent.
    CCRect Measure(const char* text, i32 ascent, i32 descent) const
    {
        FT_Vector pen{0, 0};
        FT_BBox all{0, 0, 0, 0};
        bool any = false;
        FT_UInt previous = 0;
        FT_Pos previousRsbDelta = 0;
        for (const char* p = text; *p; ++p)
        {
            const FT_UInt index = Index(*p);
            Kern(previous, index, pen);
            previous = index;
            if (FT_Load_Glyph(face, index, Flags()) != 0)
            {
                // A glyph that fails to load gives the next glyph no edge step.
                previousRsbDelta = 0;
                continue;
            }
            pen.x += EdgeStep(previousRsbDelta, face->glyph->lsb_delta);
            previousRsbDelta = face->glyph->rsb_delta;
            FT_Glyph glyph = nullptr;
            if (FT_Get_Glyph(face->glyph, &glyph) != 0)
                continue;
            FT_Glyph_Transform(glyph, nullptr, &pen);
            FT_BBox box;
            FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
            // Glyphs with an empty box, such as a space, still advance the pen but do not widen
            // the bounds.
            if (box.xMax > box.xMin && box.yMax > box.yMin)
            {
                all = any ? FT_BBox{std::min(all.xMin, box.xMin), std::min(all.yMin, box.yMin),
                                    std::max(all.xMax, box.xMax), std::max(all.yMax, box.yMax)}
                          : box;
                any = true;
            }
            pen.x += WithSpacing(face->glyph->advance.x, desc.spacingPercent);
            FT_Done_Glyph(glyph);
        }
        if (!any)
            return {0, 0, 0, ascent - descent};
        all.yMin = std::min<FT_Pos>(all.yMin, descent);
        all.yMax = std::max<FT_Pos>(all.yMax, ascent);
        return {0, 0, i32(all.xMax - all.xMin), i32(all.yMax - all.yMin)};
    }

    void Draw(CCDrawContext& ctx, const char* text, const CCRect& rect, u32 align, i32 ascent, i32 descent)
    {
        const CCRect m = Measure(text, ascent, descent);
        // Horizontal start in 26.6 units. Take a rectangle 147 wide with a measured width of 3000:
        // right alignment gives 9408 - 3000 - 1 = 6407, floored to 6400, which is 100 pixels.
        // Centring gives 3204, floored to 3200, which is 50 pixels. Any other alignment starts at
        // 0.
        FT_Pos x = 0;
        if (align == CCALIGN_RIGHT)
            x = FT_Pos(64) * rect.Width() - m.right - 1;
        else if (align == CCALIGN_CENTER)
            x = (FT_Pos(64) * rect.Width() - m.right) / 2;
        // Vertical pen start, floored to a whole pixel. Through FT_Set_Transform it shifts
        // bitmap_top, which decides each glyph's row.
        const FT_Pos y = (FT_Pos(m.bottom) - FT_Pos(64) * rect.Height() + FT_Pos(32) * desc.size) / 2;
        FT_Vector pen{FloorTo64(x), FloorTo64(y)};
        const u8 colour[3] = {desc.r, desc.g, desc.b};
        FT_UInt previous = 0;
        FT_Pos previousRsbDelta = 0;
        for (const char* p = text; *p; ++p)
        {
            const FT_UInt index = Index(*p);
            Kern(previous, index, pen);
            previous = index;
            // The pen goes into the transform, so the rendered bitmap carries the pen's fraction
            // and bitmap_left carries its whole pixels.
            FT_Set_Transform(face, nullptr, &pen);
            if (FT_Load_Glyph(face, index, Flags() | FT_LOAD_RENDER) != 0)
            {
                previousRsbDelta = 0;
                continue;
            }
            const FT_GlyphSlot slot = face->glyph;
            // Whole pixels: the image rendered at the pen moves as it is.
            const FT_Pos step = EdgeStep(previousRsbDelta, slot->lsb_delta);
            previousRsbDelta = slot->rsb_delta;
            pen.x += step;
            const FT_Bitmap& bm = slot->bitmap;
            // Only grey-level bitmaps with pixels are drawn; the advance is still applied to the
            // others.
            if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY)
            {
                std::vector<u8> coverage(size_t(bm.width) * bm.rows);
                // Rows are copied one at a time because the bitmap's pitch may differ from its
                // width.
                for (unsigned row = 0; row < bm.rows; ++row)
                    std::memcpy(&coverage[size_t(row) * bm.width], bm.buffer + std::ptrdiff_t(row) * bm.pitch, bm.width);
                CCBitmap glyph;
                glyph.Create(bm.width, bm.rows);
                glyph.SetFromCoverage(coverage.data(), colour);
                const u8 contextAlpha = ctx.GetAlpha();
                // Font alpha scales the context alpha. For example, 128 * 100 / 255 gives 50.
                ctx.SetAlpha(u8(u32(desc.a) * contextAlpha / 255));
                // step was added to the pen after this glyph was rendered, so its whole-pixel
                // shift is added here by hand. The row places the glyph top at size pixels below
                // the rectangle top, less bitmap_top.
                const CCPoint at{rect.left + slot->bitmap_left + i32(step / 64),
                                 rect.top + desc.size - slot->bitmap_top};
                ctx.DrawBitmap(&glyph, at, {0, 0}, {i32(bm.width), i32(bm.rows)});
                ctx.SetAlpha(contextAlpha);
            }
            pen.x += WithSpacing(slot->advance.x, desc.spacingPercent);
            pen.y += slot->advance.y;
        }
        // Clears the transform so the face is not left offset by the last pen position.
        FT_Set_Transform(face, nullptr, nullptr);
    }

private:
    CCFontDesc desc;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::string Pixels(const CCDrawContext& ctx)
{
    const CCBitmap* t = ctx.GetTarget();
    return std::string(reinterpret_cast<const char*>(t->pixels.get()), t->BufferBytes());
}

class GlyphCache : public ::testing::Test
{
protected:
    void SetUp() override { CCInitToolkit(); }
    void TearDown() override { CCExitToolkit(); }
};

} // namespace

TEST_F(GlyphCache, CachedGlyphsDrawThePixelsOfGlyphsRenderedAfresh)
{
    struct Face
    {
        u8 size, bold, italic, noHinting;
        u16 widthPercent;
        i16 spacingPercent;
        u8 alpha;
    } faces[] = {
        {10, 0, 0, 0, 100, 0, 255}, {12, 1, 0, 0, 100, 0, 255}, {9, 0, 1, 1, 100, 0, 200},
        {14, 0, 0, 1, 83, 7, 255},  {11, 1, 1, 0, 120, -5, 128}, {13, 0, 0, 1, 100, 0, 255},
    };
    const char* texts[] = {"Velocity 1", "AV To Wa Ty", "0123456789 -+%", "Sound Release", "\xE9x\x80y", "j,;!"};
    const u32 aligns[] = {CCALIGN_LEFT, CCALIGN_RIGHT, CCALIGN_CENTER};
    for (const Face& f : faces)
    {
        CCFontDesc desc;
        desc.size = f.size;
        desc.bold = f.bold;
        desc.italic = f.italic;
        desc.noHinting = f.noHinting;
        desc.widthPercent = f.widthPercent;
        desc.spacingPercent = f.spacingPercent;
        desc.r = 250;
        desc.g = 180;
        desc.b = 40;
        desc.a = f.alpha;
        CCFont* font = CCFontCache::GetFont(desc);
        FreshText fresh(desc);
        for (const char* text : texts)
            for (u32 align : aligns)
                for (i32 offset = 0; offset < 3; ++offset)
                    for (u8 contextAlpha : {u8{255}, u8{100}})
                    {
                        // The offsets move the start column and change the rectangle width, so
                        // each alignment lands on different whole-pixel positions.
                        const CCRect rect{3 + offset, 2, 150 + 2 * offset, 24 + offset};
                        CCDrawContext expected(180, 32);
                        CCDrawContext cached(180, 32);
                        expected.SetAlpha(contextAlpha);
                        cached.SetAlpha(contextAlpha);
                        fresh.Draw(expected, text, rect, align, font->GetAscent(), font->GetDescent());
                        // Twice: once filling the cache, once from it.
                        for (int pass = 0; pass < 2; ++pass)
                        {
                            // The target is reset to the same bytes before each pass, so both
                            // passes are compared from the same starting state.
                            std::memset(cached.GetTarget()->pixels.get(), 0xFF, cached.GetTarget()->BufferBytes());
                            cached.DrawText(font, text, rect, align);
                            ASSERT_EQ(Pixels(cached), Pixels(expected))
                                << "size " << int(f.size) << " text " << text << " align " << align << " offset "
                                << offset << " pass " << pass;
                        }
                        const CCRect m = fresh.Measure(text, font->GetAscent(), font->GetDescent());
                        // Width is the measured width rounded up to pixels, plus one. For example,
                        // 3000 gives 47 + 1 = 48.
                        EXPECT_EQ(font->GetTextWidth(text), u16(((m.right + 63) >> 6) + 1)) << text;
                    }
    }
}

TEST_F(GlyphCache, ManyDifferentGlyphsStayWithinTheBoundAndStillDrawRight)
{
    CCFontDesc desc;
    desc.size = 10;
    desc.noHinting = 1;
    desc.spacingPercent = 3;
    desc.r = desc.g = desc.b = 255;
    CCFont* font = CCFontCache::GetFont(desc);
    FreshText fresh(desc);
    std::string all;
    for (int c = 32; c < 127; ++c)
        all += char(c);
    // Unhinted advances with spacing put most glyphs at a new fraction of a pixel each time.
    for (int round = 0; round < 12; ++round)
    {
        // The 95 printable ASCII characters, rotated by round * 7 and followed by the full set
        // again. For example, round 3 starts at character 21 and gives 74 + 95 = 169 characters.
        const std::string text = all.substr(size_t(round) * 7 % all.size()) + all;
        CCDrawContext expected(1400, 20);
        CCDrawContext cached(1400, 20);
        // The rectangle's left edge moves one pixel per round, so the same glyphs are drawn from
        // different starting columns.
        const CCRect rect{round, 0, 1400, 20};
        fresh.Draw(expected, text.c_str(), rect, CCALIGN_LEFT, font->GetAscent(), font->GetDescent());
        cached.DrawText(font, text.c_str(), rect, CCALIGN_LEFT);
        ASSERT_EQ(Pixels(cached), Pixels(expected)) << round;
    }
}
