/*
 * Tests CCFont and CCFontCache. Fonts are shared per descriptor, and a face that cannot open falls
 * back without being cached. Bold and italic choose the built-in face. Widths are checked against
 * FreeType, and the tests cover alignment, middle ellipsis, alpha, and letter spacing under
 * hinting. Each test draws white text into a 200x40 target that starts zeroed, so any byte of a
 * pixel measures coverage.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/draw/CCAlign.h"
#include "toolkit/text/CCBuiltInFaces.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFont.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/core/CCToolkit.h"

namespace
{
// Every channel is set to 255, so the first byte of a pixel (used for ink) and the second byte
// (used for brightness) both read plain coverage.
CCFontDesc White(u8 size = 12)
{
    CCFontDesc d;
    d.size = size;
    d.r = d.g = d.b = d.a = 255;
    return d;
}

class Text : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCInitToolkit();
        // Starting from an all-zero target means any nonzero byte is ink that this test drew.
        std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
    }
    // The cache counts asserted in the tests assume each test runs between this init and exit
    // pair.
    void TearDown() override { CCExitToolkit(); }

    // Columns [first, last] holding any lit pixel; {-1, -1} when none.
    std::pair<int, int> InkColumns()
    {
        // The threshold of 40 ignores faint antialiased fringes, so the columns cover only visible
        // ink.
        int first = -1, last = -1;
        for (u32 y = 0; y < ctx.GetTarget()->height; ++y)
            for (u32 x = 0; x < ctx.GetTarget()->width; ++x)
                if (ctx.GetTarget()->ImageRow(y)[4 * x] > 40)
                {
                    first = first < 0 ? int(x) : std::min(first, int(x));
                    last = std::max(last, int(x));
                }
        return {first, last};
    }
    // The largest second byte in the target, which measures glyph opacity for the alpha test.
    u8 Brightest()
    {
        u8 m = 0;
        for (u32 y = 0; y < ctx.GetTarget()->height; ++y)
            for (u32 x = 0; x < ctx.GetTarget()->width; ++x)
                m = std::max(m, ctx.GetTarget()->ImageRow(y)[4 * x + 1]);
        return m;
    }
    std::string Snapshot()
    {
        const CCBitmap* t = ctx.GetTarget();
        // Raw bytes of the target, so two drawings can be compared exactly.
        return std::string(reinterpret_cast<const char*>(t->pixels.get()), t->BufferBytes());
    }

    CCDrawContext ctx{200, 40};
};

// Width by plain FreeType: sum of unhinted advances and kerning, 26.6 units.
long PlainFreeTypeWidth(const char* text, int size)
{
    // Loads the regular face from the source tree at 72 dpi, so size points equal size pixels. The
    // result stays in 26.6 units and is not rounded.
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    const std::string path = RQ5_SOURCE_DIR "/resources/fonts/LiberationSans-Regular.ttf";
    EXPECT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0);
    FT_Set_Char_Size(face, size * 64, size * 64, 72, 72);
    long pen = 0;
    FT_UInt prev = 0;
    for (const char* p = text; *p; ++p)
    {
        const FT_UInt g = FT_Get_Char_Index(face, FT_ULong(*p));
        // Kerning is added only between two glyphs that both exist, because an index of 0 means
        // the character has no glyph.
        if (prev && g)
        {
            FT_Vector k;
            FT_Get_Kerning(face, prev, g, FT_KERNING_UNFITTED, &k);
            pen += k.x;
        }
        FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING);
        pen += face->glyph->advance.x;
        prev = g;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return pen;
}
} // namespace

// The face data passed in is not part of the key: junk bytes with an equal descriptor return the
// same font. Changing only spacingPercent gives a second cached font.
TEST_F(Text, EqualDescriptorsShareOneFontAndAnyFieldMakesAnother)
{
    CCFontDesc d = White();
    CCFont* a = CCFontCache::GetFont(d);
    EXPECT_EQ(CCFontCache::GetFont(d), a);
    static const u8 junk[16] = {1, 2, 3};
    EXPECT_EQ(CCFontCache::GetFont(d, junk, sizeof junk), a) << "face data is not part of the key";
    d.spacingPercent = 10;
    CCFont* spaced = CCFontCache::GetFont(d);
    EXPECT_NE(spaced, a);
    EXPECT_EQ(CCFontCache::CachedCount(), 2u);
}

// A font whose face fails to open is still returned and handed back again for the same request,
// but it is not counted as cached. The same descriptor without face data then gets a separate font
// that does work.
TEST_F(Text, AFaceThatCannotOpenIsNotCachedAndNotMadeAgain)
{
    static const u8 junk[64] = {0};
    CCFontDesc d = White(7);
    CCFont* broken = CCFontCache::GetFont(d, junk, sizeof junk);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->HasFace());
    EXPECT_EQ(CCFontCache::CachedCount(), 0u);
    EXPECT_EQ(CCFontCache::GetFont(d, junk, sizeof junk), broken);
    // A font with no face measures "abc" as 1, the same width that an empty string gets from a
    // working font.
    EXPECT_EQ(broken->GetTextWidth("abc"), 1);
    EXPECT_EQ(broken->MeasureText("abc"), (CCRect{0, 0, 0, 0}));
    CCFont* good = CCFontCache::GetFont(d);
    EXPECT_TRUE(good->HasFace());
    EXPECT_NE(good, broken);
}

// Only a bold value of 1 selects a bold face; a value of 2 falls back to regular or italic. The
// size check confirms that real face data was returned.
TEST_F(Text, BoldAndItalicChooseTheFace)
{
    struct Case
    {
        u32 bold;
        u8 italic;
        const u8* face;
    } cases[] = {
        {0, 0, kLiberationSansRegular}, {1, 0, kLiberationSansBold},   {1, 1, kLiberationSansBoldItalic},
        {0, 1, kLiberationSansItalic},  {2, 0, kLiberationSansRegular}, {2, 1, kLiberationSansItalic},
    };
    for (const auto& c : cases)
    {
        CCFontDesc d = White();
        d.bold = c.bold;
        d.italic = c.italic;
        const u8* data = nullptr;
        u32 size = 0;
        CCFont::BuiltInFace(d, &data, &size);
        EXPECT_EQ(data, c.face) << c.bold << " " << int(c.italic);
        EXPECT_GT(size, 100000u);
    }
}

TEST_F(Text, WidthsAgreeWithAPlainFreeTypeMeasurement)
{
    CCFontDesc d = White(14);
    d.noHinting = 1;
    CCFont* font = CCFontCache::GetFont(d);
    for (const char* text : {"Velocity Filter", "Compressor 6", "Mod Wheel", "WAVE"})
    {
        // Rounds 26.6 units up to whole pixels. For example, 1000 gives (1000 + 63) >> 6 = 16. The
        // tolerance of 2 allows for the extra pixel the font adds.
        const long expected = (PlainFreeTypeWidth(text, 14) + 63) >> 6;
        EXPECT_NEAR(font->GetTextWidth(text), expected, 2) << text;
    }
    EXPECT_EQ(font->GetTextWidth(""), 1);

    CCFontDesc narrow = d;
    narrow.widthPercent = 50;
    // A widthPercent of 50 halves the width, within 3 pixels.
    EXPECT_NEAR(CCFontCache::GetFont(narrow)->GetTextWidth("Velocity Filter"), font->GetTextWidth("Velocity Filter") / 2.0, 3);
    CCFontDesc spaced = d;
    spaced.spacingPercent = 10;
    // A spacingPercent of 10 widens each advance by a tenth, so ten M's come out about 1.1 times
    // as wide.
    EXPECT_NEAR(CCFontCache::GetFont(spaced)->GetTextWidth("MMMMMMMMMM"), font->GetTextWidth("MMMMMMMMMM") * 1.1, 3);
}

// Bytes 0xE9 and 0x80 produce identical pixels, meaning both draw the same missing-glyph box. A
// plain 'e' draws something different.
TEST_F(Text, BytesFrom0x80UpDrawTheMissingGlyph)
{
    CCFont* font = CCFontCache::GetFont(White());
    const CCRect rect{10, 10, 60, 30};
    font->DrawText(&ctx, "\xE9", rect, CCALIGN_LEFT);
    const std::string accented = Snapshot();
    EXPECT_NE(InkColumns().first, -1) << "the missing-glyph box is drawn";
    std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
    font->DrawText(&ctx, "\x80", rect, CCALIGN_LEFT);
    EXPECT_EQ(Snapshot(), accented);
    std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
    font->DrawText(&ctx, "e", rect, CCALIGN_LEFT);
    EXPECT_NE(Snapshot(), accented);
}

TEST_F(Text, AlignmentsPlaceTheTextInsideItsRectangle)
{
    CCFont* font = CCFontCache::GetFont(White());
    const CCRect rect{20, 5, 180, 30};
    struct Case
    {
        u32 align;
        const char* name;
    } cases[] = {{CCALIGN_LEFT, "left"}, {CCALIGN_RIGHT, "right"}, {CCALIGN_CENTER, "centre"}, {7, "unknown"}};
    for (const auto& c : cases)
    {
        std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
        font->DrawText(&ctx, "Hold", rect, c.align);
        const auto [first, last] = InkColumns();
        SCOPED_TRACE(c.name);
        ASSERT_NE(first, -1);
        // Right-aligned text ends within 2 pixels of the last column inside the rectangle.
        if (c.align == CCALIGN_RIGHT)
            EXPECT_NEAR(last, rect.right - 1, 2);
        else if (c.align == CCALIGN_CENTER)
            EXPECT_NEAR((first + last) / 2.0, (rect.left + rect.right) / 2.0, 2);
        else
            EXPECT_NEAR(first, rect.left, 2);
    }
}

// ShortenForWidth keeps a prefix and a suffix of the original around "...", and the result must
// fit within rectW plus 1. A width of 0 gives an empty string. Drawn centred with ellipsis, the
// ink stays inside the rectangle. Plain centring instead spills more than 10 pixels past the left
// edge.
TEST_F(Text, TooWideCentredTextLosesItsMiddleToAnEllipsis)
{
    CCFont* font = CCFontCache::GetFont(White(10));
    const char* text = "Sound Release Time Controller";
    const i32 rectW = 70;
    const std::string shortened = font->ShortenForWidth(text, rectW);
    const size_t dots = shortened.find("...");
    ASSERT_NE(dots, std::string::npos) << shortened;
    ASSERT_GT(dots, 0u);
    EXPECT_EQ(std::string(text).compare(0, dots, shortened, 0, dots), 0) << shortened;
    const std::string tail = shortened.substr(dots + 3);
    EXPECT_FALSE(tail.empty()) << shortened;
    EXPECT_EQ(std::string(text).substr(std::strlen(text) - tail.size()), tail);
    EXPECT_LE(font->GetTextWidth(shortened.c_str()), rectW + 1);
    EXPECT_EQ(font->ShortenForWidth(text, 0), "");

    const CCRect rect{60, 5, 60 + rectW, 30};
    font->DrawText(&ctx, text, rect, CCALIGN_CENTER_ELLIPSIS);
    const auto [first, last] = InkColumns();
    EXPECT_GE(first, rect.left - 1);
    EXPECT_LE(last, rect.right);

    std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
    font->DrawText(&ctx, text, rect, CCALIGN_CENTER);
    EXPECT_LT(InkColumns().first, rect.left - 10) << "plain centring overflows on both sides";
}

// A font alpha of 128 brings the brightest pixel down to about 128. The draw context's own alpha
// must read 255 again afterwards.
TEST_F(Text, FontAlphaScalesTheGlyphs)
{
    CCFontDesc opaque = White(20);
    CCFontDesc half = opaque;
    half.a = 128;
    CCFontCache::GetFont(opaque)->DrawText(&ctx, "I", {0, 0, 100, 40}, CCALIGN_LEFT);
    const u8 full = Brightest();
    std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
    CCFontCache::GetFont(half)->DrawText(&ctx, "I", {0, 0, 100, 40}, CCALIGN_LEFT);
    EXPECT_GE(full, 250);
    EXPECT_NEAR(Brightest(), 128, 3);
    EXPECT_EQ(ctx.GetAlpha(), 255) << "the context alpha is restored";
}

// Empty text, null text and a null font all leave the target blank. The final draw shows the same
// rectangle does take ink.
TEST_F(Text, NothingIsDrawnForEmptyTextOrWithoutAFont)
{
    CCFont* font = CCFontCache::GetFont(White());
    font->DrawText(&ctx, "", {0, 0, 100, 40}, CCALIGN_LEFT);
    font->DrawText(&ctx, nullptr, {0, 0, 100, 40}, CCALIGN_LEFT);
    ctx.DrawText(nullptr, "abc", {0, 0, 100, 40}, CCALIGN_LEFT);
    EXPECT_EQ(InkColumns().first, -1);
    ctx.DrawText(font, "abc", {0, 0, 100, 40}, CCALIGN_LEFT);
    EXPECT_NE(InkColumns().first, -1);
}

namespace
{
// Columns of each letter's firm ink (coverage of at least half), found by drawing the text one
// letter longer each time; {-1, -1} for a letter with none, such as a space.
std::vector<std::pair<int, int>> LetterColumns(CCFont* font, const std::string& text)
{
    // Draws prefix n of the text, counts firm pixels (byte at least 128) in each column, and
    // credits every column whose count grew to letter n. For example, if "a" lights columns 4..9
    // and "ab" adds columns 11..16, then letter b is 11..16.
    CCDrawContext ctx(300, 30);
    std::vector<int> before(300, 0);
    std::vector<std::pair<int, int>> letters;
    for (size_t n = 1; n <= text.size(); ++n)
    {
        std::memset(ctx.GetTarget()->pixels.get(), 0, ctx.GetTarget()->BufferBytes());
        font->DrawText(&ctx, text.substr(0, n).c_str(), {4, 4, 296, 26}, CCALIGN_LEFT);
        std::vector<int> now(300, 0);
        for (u32 y = 0; y < ctx.GetTarget()->height; ++y)
            for (u32 x = 0; x < ctx.GetTarget()->width; ++x)
                now[x] += ctx.GetTarget()->ImageRow(y)[4 * x] >= 128;
        std::pair<int, int> columns{-1, -1};
        for (int x = 0; x < 300; ++x)
            if (now[x] > before[x])
                columns = {columns.first < 0 ? x : columns.first, x};
        letters.push_back(columns);
        // The next letter is compared against this prefix, not against a blank target.
        before = now;
    }
    return letters;
}
} // namespace

// Hinting snaps each letter to whole pixels; the blank between two letters must stay within a
// pixel of what the outlines themselves leave, or words fall apart ("Guit ar").
TEST_F(Text, HintedLettersStandWithinAPixelOfTheirOutlinesSpacing)
{
    // Each text is drawn bold, both hinted and unhinted, at two sizes. The gap between
    // neighbouring letters is compared between the two drawings.
    struct Face
    {
        u8 size;
        const char* texts[6];
    } faces[] = {
        {11, {"Guitar", "4 String Bass", "Voice / Wind", "Stage left", "Save midi config A", "Expander 3"}},
        {9, {"Sustain Pedal", "Harmonic Minor", "Compressor 4", "Portamento Ctrl", "Expression", "Celeste Level"}},
    };
    for (const Face& f : faces)
    {
        CCFontDesc hinted = White(f.size);
        hinted.bold = 1;
        CCFontDesc outlines = hinted;
        outlines.noHinting = 1;
        for (const char* text : f.texts)
        {
            const auto drawn = LetterColumns(CCFontCache::GetFont(hinted), text);
            const auto plain = LetterColumns(CCFontCache::GetFont(outlines), text);
            for (size_t i = 0; i + 1 < drawn.size(); ++i)
            {
                // Pairs that involve a letter with no firm ink, such as a space, are skipped.
                if (drawn[i].first < 0 || drawn[i + 1].first < 0 || plain[i].first < 0 || plain[i + 1].first < 0)
                    continue;
                // The gap is the next letter's first column minus this letter's last column. For
                // example, 12 minus 9 gives 3.
                const int gap = drawn[i + 1].first - drawn[i].second;
                const int outlineGap = plain[i + 1].first - plain[i].second;
                EXPECT_LE(std::abs(gap - outlineGap), 1)
                    << "size " << int(f.size) << " \"" << text << "\" between '" << text[i] << "' and '" << text[i + 1]
                    << "'";
            }
        }
    }
}
