/*
 * Pins the exact bytes CCBitmap::Blit writes in one-pixel cases: opaque, transparent and half
 * alpha, context alpha, tint, and the flags that ignore source or global alpha. Further tests
 * cover the channel order on a flipped target, which tint component goes with which colour, and
 * the row order of source and target. It also checks what Create, Reset and SetFromCoverage leave
 * in a bitmap, and that loading without an archive gives an invalid one. The helpers build 1×1
 * sources of 32 or 24 bits and a target whose byte 3 is 0x5A, so every test can see that Blit
 * never writes the fourth byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/draw/CCBitmap.h"

namespace
{

// A one-pixel 32-bit source, bytes B, G, R, A.
void MakeSource32(CCBitmap& source, u8 b, u8 g, u8 r, u8 a, u8 premultiplied)
{
    source.Create(1, 1);
    source.premultiplied = premultiplied;
    u8* p = source.ImageRow(0);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
}

void MakeSource24(CCBitmap& source, u8 b, u8 g, u8 r)
{
    // The 24-bit source is built by hand because Create always makes a 32-bit bitmap with alpha,
    // as the Create test below shows.
    source.Reset();
    source.hasAlpha = 0;
    source.width = 1;
    source.height = 1;
    // The buffer is value-initialized, so row padding is zero.
    source.pixels.reset(new u8[source.BufferBytes()]());
    source.valid = 1;
    u8* p = source.ImageRow(0);
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

// A one-pixel target whose bytes are all d, byte 3 marked to see that it stays.
void MakeTarget(CCBitmap& target, u8 d, u8 flipped)
{
    target.Create(1, 1);
    target.flipped = flipped;
    u8* p = target.ImageRow(0);
    p[0] = p[1] = p[2] = d;
    p[3] = 0x5A;
}

} // namespace

// Each case sets the same value in all three channels, so one expected byte checks B, G and R
// together.
TEST(BitmapBlit, BlendCasesGiveTheseBytes)
{
    struct Case
    {
        const char* what;
        bool twentyFour;
        u8 s, a, premultiplied, d, alpha;
        u8 tint[3];
        u8 expected;
        u8 ignoreSourceAlpha = 0;
        u8 ignoreGlobalAlpha = 0;
    } cases[] = {
        {"opaque copy", false, 200, 255, 1, 17, 255, {0, 0, 0}, 200},
        {"transparent skip", false, 200, 0, 1, 17, 255, {0, 0, 0}, 17},
        {"plain half alpha", false, 64, 128, 1, 200, 255, {0, 0, 0}, 163},
        {"plain ignores the premultiplied flag", false, 64, 128, 0, 200, 255, {0, 0, 0}, 163},
        {"opaque at context alpha 128", false, 200, 255, 1, 100, 128, {0, 0, 0}, 149},
        {"white tint is not an exact copy", false, 200, 255, 1, 0, 255, {255, 255, 255}, 197},
        {"glyph pixel not premultiplied", false, 100, 128, 0, 50, 128, {0, 0, 0}, ((50 * 191 + 100 * 128) >> 8) & 255},
        {"tint at half alpha", false, 200, 255, 1, 100, 128, {128, 128, 128},
         ((100 * 128 + ((200 * 127 * 128) >> 8)) >> 8) & 255},
        {"context alpha 1 rounds the pixel away", false, 200, 255, 1, 100, 1, {0, 0, 0}, 100},
        {"24-bit copy", true, 200, 0, 1, 17, 255, {0, 0, 0}, 200},
        {"24-bit tint", true, 200, 0, 1, 17, 255, {128, 128, 128}, 100},
        {"24-bit at alpha 128", true, 200, 0, 1, 100, 128, {0, 0, 0}, (100 * 127 + 200 * 128) >> 8},
        {"24-bit tint at alpha 128", true, 200, 0, 1, 100, 128, {128, 128, 128}, (100 * 127 + 100 * 128) >> 8},
        {"ignored source alpha makes a transparent pixel opaque", false, 200, 0, 1, 100, 128, {0, 0, 0},
         (100 * 128 + 200 * 127) >> 8, 1, 0},
        {"ignored global alpha keeps an opaque pixel at full strength", false, 200, 255, 1, 100, 128, {0, 0, 0}, 200, 0, 1},
        {"ignored global alpha still fades a translucent pixel", false, 64, 128, 1, 200, 128, {0, 0, 0},
         (200 * 191 + 64 * 128) >> 8, 0, 1},
        {"ignored global alpha with tint", false, 200, 255, 1, 100, 128, {128, 128, 128}, (200 * 128) >> 8, 0, 1},
        {"24-bit ignores both flags", true, 200, 0, 1, 100, 128, {0, 0, 0}, (100 * 127 + 200 * 128) >> 8, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCBitmap source;
        if (c.twentyFour)
            MakeSource24(source, c.s, c.s, c.s);
        else
            MakeSource32(source, c.s, c.s, c.s, c.a, c.premultiplied);
        source.ignoreSourceAlpha = c.ignoreSourceAlpha;
        source.ignoreGlobalAlpha = c.ignoreGlobalAlpha;
        CCBitmap target;
        MakeTarget(target, c.d, 0);
        // The rect is in target pixels and the point is where reading starts in the source.
        CCBitmap::Blit(&target, &source, {0, 0, 1, 1}, {0, 0}, c.alpha, c.tint);
        const u8* p = target.ImageRow(0);
        EXPECT_EQ(p[0], c.expected);
        EXPECT_EQ(p[1], c.expected);
        EXPECT_EQ(p[2], c.expected);
        EXPECT_EQ(p[3], 0x5A);
    }
}

// The target is flipped, so its bytes hold R, G, B. The source's B = 10, G = 20, R = 30 therefore
// land reversed as 30, 20, 10. At alpha 128 the blend over a black target only keeps the order, so
// only that is checked.
TEST(BitmapBlit, FlippedTargetSwapsRedAndBlueAndLeavesByteThree)
{
    for (const u8 alpha : {u8{255}, u8{128}})
    {
        CCBitmap source;
        MakeSource32(source, 10, 20, 30, 255, 1);
        CCBitmap target;
        MakeTarget(target, 0, 1);
        CCBitmap::Blit(&target, &source, {0, 0, 1, 1}, {0, 0}, alpha, nullptr);
        const u8* p = target.pixels.get();
        if (alpha == 255)
        {
            EXPECT_EQ(p[0], 30);
            EXPECT_EQ(p[1], 20);
            EXPECT_EQ(p[2], 10);
        }
        else
        {
            EXPECT_GT(p[0], p[1]);
            EXPECT_GT(p[1], p[2]);
        }
        EXPECT_EQ(p[3], 0x5A);
    }
}

// On a flipped target byte 0 is red, so tint[0] scales red: 200 × 255 >> 8 = 199, green 200 × 128
// >> 8 = 100, and blue is 0 because its tint is 0.
TEST(BitmapBlit, TintComponentsFollowTheirColours)
{
    CCBitmap source;
    MakeSource24(source, 200, 200, 200);
    CCBitmap target;
    MakeTarget(target, 0, 1);
    const u8 tint[3] = {255, 128, 0};
    CCBitmap::Blit(&target, &source, {0, 0, 1, 1}, {0, 0}, 255, tint);
    const u8* p = target.pixels.get();
    EXPECT_EQ(p[0], (200 * 255) >> 8);
    EXPECT_EQ(p[1], (200 * 128) >> 8);
    EXPECT_EQ(p[2], 0);
}

TEST(BitmapBlit, SourceRowsAreReadBottomUpAndTargetRowsTopDown)
{
    // A 24-bit source 3 pixels wide: 12 bytes per row, the last 3 padding.
    CCBitmap source;
    source.hasAlpha = 0;
    source.width = 3;
    source.height = 2;
    ASSERT_EQ(source.RowBytes(), 12u);
    source.pixels.reset(new u8[24]());
    source.valid = 1;
    // Image row 0 (the top) is memory row 1.
    for (int x = 0; x < 3; ++x)
    {
        // Offset 2 in a 24-bit pixel is red. Red is also byte 0 of a flipped target pixel, which
        // is where the checks below read.
        source.pixels[12 + 3 * x + 2] = static_cast<u8>(10 + x);
        source.pixels[3 * x + 2] = static_cast<u8>(20 + x);
    }
    // The padding bytes after the third pixel of memory row 0 get 0xEE; the checks below read only
    // the three pixels, never this padding.
    source.pixels[9] = source.pixels[10] = source.pixels[11] = 0xEE;

    CCBitmap target;
    target.Create(4, 3);
    target.flipped = 1;
    // The source's top row lands on target row 1 and its bottom row on row 2, columns 1 to 3. A
    // flipped target is stored top-down, so target memory row 1 is image row 1.
    CCBitmap::Blit(&target, &source, {1, 1, 4, 3}, {0, 0}, 255, nullptr);
    for (int x = 0; x < 3; ++x)
    {
        EXPECT_EQ(target.pixels[4 * 4 * 1 + 4 * (x + 1)], 10 + x);
        EXPECT_EQ(target.pixels[4 * 4 * 2 + 4 * (x + 1)], 20 + x);
    }
    // Pixels outside the rect keep the 0xFF that Create fills with.
    EXPECT_EQ(target.pixels[0], 0xFF);
    EXPECT_EQ(target.pixels[4 * 4 * 1], 0xFF);

    // 4 pixels × 3 bytes = 12, already a multiple of 4, so there is no padding.
    CCBitmap four;
    four.hasAlpha = 0;
    four.width = 4;
    EXPECT_EQ(four.RowBytes(), 12u);
}

TEST(Bitmap, CreateMakesOpaqueWhiteNotPremultiplied)
{
    CCBitmap b;
    b.flipped = 1;
    ASSERT_TRUE(b.Create(2, 2));
    EXPECT_EQ(b.hasAlpha, 1);
    EXPECT_EQ(b.premultiplied, 0);
    EXPECT_EQ(b.valid, 1);
    EXPECT_EQ(b.flipped, 1);
    // 2 × 2 pixels × 4 bytes = 16.
    EXPECT_EQ(b.BufferBytes(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b.pixels[i], 0xFF);
}

// Reset clears flipped, valid, width, pixels and ignoreSourceAlpha. It sets premultiplied back to
// 1 although Create had left it 0, and keeps hasAlpha 1.
TEST(Bitmap, ResetEmptiesButKeepsTheAlphaKind)
{
    CCBitmap b;
    b.Create(3, 3);
    b.flipped = 1;
    b.ignoreSourceAlpha = 1;
    b.Reset();
    EXPECT_EQ(b.pixels, nullptr);
    EXPECT_EQ(b.width, 0u);
    EXPECT_EQ(b.valid, 0);
    EXPECT_EQ(b.flipped, 0);
    EXPECT_EQ(b.ignoreSourceAlpha, 0);
    EXPECT_EQ(b.premultiplied, 1);
    EXPECT_EQ(b.hasAlpha, 1);
}

TEST(Bitmap, CoverageBecomesColourPremultipliedWithTopRowOnTop)
{
    CCBitmap b;
    b.Create(3, 2);
    // Coverage is one byte per pixel, given top row first.
    const u8 coverage[6] = {0, 128, 255, 255, 0, 0};
    const u8 red[3] = {255, 0, 0};
    b.SetFromCoverage(coverage, red);
    EXPECT_EQ(b.premultiplied, 0);
    // Each pixel is B, G, R, A with the colour scaled by coverage: red 255 at coverage 128 gives
    // 255 × 128 >> 8 = 127, and at 255 gives 254. Alpha is the coverage itself.
    const u8 expectedTop[12] = {0, 0, 0, 0, 0, 0, 127, 128, 0, 0, 254, 255};
    EXPECT_EQ(std::memcmp(b.ImageRow(0), expectedTop, 12), 0);
    // The top image row is the last memory row.
    EXPECT_EQ(b.ImageRow(0), b.pixels.get() + 12);
    const u8 expectedBottom[12] = {0, 0, 254, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.pixels.get(), expectedBottom, 12), 0);
}

TEST(Bitmap, LoadingWithoutAnArchiveGivesAnInvalidBitmap)
{
    CCBitmap b(nullptr, 200, 0);
    EXPECT_EQ(b.valid, 0);
    EXPECT_EQ(b.pixels, nullptr);
}
