/*
 * Tests CCDrawContext, which draws into its own target bitmap. The target starts white and
 * flipped, with a clip stack, a context alpha and a tint. The tests check that DrawBitmap stays
 * inside the target, the clip and the source, and that FillRect treats right and bottom as
 * inclusive. Fills through FillRectCG take effect only between BeginCG and EndCG on the same
 * thread, and strip frames are chosen by a clamped 16-bit index. MakeOpaque puts the column in red
 * and the row in blue, so ExpectDrawn can tell which source pixel landed on each target pixel.
 */
#include <gtest/gtest.h>

#include <thread>

#include "toolkit/draw/CCColor.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"

namespace
{

// Exactly the bytes a bitmap of this size needs, so AddressSanitizer sees any over-read.
void MakeOpaque(CCBitmap& b, u32 width, u32 height)
{
    b.Create(width, height);
    b.premultiplied = 1;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
        {
            u8* p = b.ImageRow(y) + 4 * x;
            p[0] = static_cast<u8>(y); // blue carries the row
            p[1] = 0;
            p[2] = static_cast<u8>(x); // red carries the column
            p[3] = 255;
        }
}

struct Pixel
{
    u8 r, g, b;
};

Pixel At(CCDrawContext& ctx, i32 x, i32 y)
{
    // The context's target is flipped, so bytes 0, 1 and 2 are red, green and blue in that order.
    const u8* p = ctx.GetTarget()->ImageRow(static_cast<u32>(y)) + 4 * x;
    return {p[0], p[1], p[2]};
}

bool IsWhite(CCDrawContext& ctx, i32 x, i32 y)
{
    const Pixel p = At(ctx, x, y);
    return p.r == 255 && p.g == 255 && p.b == 255;
}

// Every pixel: drawn from the source at (x - dx, y - dy) inside `drawn`, white outside.
void ExpectDrawn(CCDrawContext& ctx, const CCRect& drawn, i32 dx, i32 dy)
{
    const CCRect bounds = ctx.GetBounds();
    for (i32 y = 0; y < bounds.bottom; ++y)
        for (i32 x = 0; x < bounds.right; ++x)
        {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            if (drawn.Contains({x, y}))
            {
                const Pixel p = At(ctx, x, y);
                // dx is dest.x minus src.x, so the target column x shows source column x − dx.
                EXPECT_EQ(p.r, x - dx);
                EXPECT_EQ(p.g, 0);
                EXPECT_EQ(p.b, y - dy);
            }
            else
                EXPECT_TRUE(IsWhite(ctx, x, y));
        }
}

const u8 kBlack[4] = {0, 0, 0, 255};

} // namespace

TEST(DrawContext, StartsWhiteFlippedWithTheWholeTargetAsClip)
{
    CCDrawContext ctx(4, 3);
    // Clip and bounds both cover the whole 4 × 3 target.
    EXPECT_EQ(ctx.GetClip(), (CCRect{0, 0, 4, 3}));
    EXPECT_EQ(ctx.GetBounds(), (CCRect{0, 0, 4, 3}));
    EXPECT_EQ(ctx.GetAlpha(), 255);
    EXPECT_EQ(ctx.GetTint()[0] | ctx.GetTint()[1] | ctx.GetTint()[2], 0);
    EXPECT_EQ(ctx.GetTarget()->flipped, 1);
    EXPECT_EQ(ctx.GetTarget()->ignoreSourceAlpha, 1);
    EXPECT_TRUE(IsWhite(ctx, 3, 2));
}

TEST(DrawContext, ClipStackIntersectsPushesAndPops)
{
    CCDrawContext ctx(20, 20);
    // Popping with nothing pushed leaves the whole-target clip in place.
    ctx.PopClip();
    EXPECT_EQ(ctx.GetClip(), (CCRect{0, 0, 20, 20}));
    ctx.PushClip();
    ctx.IntersectClip({5, 5, 30, 30});
    EXPECT_EQ(ctx.GetClip(), (CCRect{5, 5, 20, 20}));
    ctx.PushClip();
    ctx.IntersectClip({20, 5, 25, 10});
    // The clips share no area, and an empty clip is reported as {0, 0, 0, 0}.
    EXPECT_EQ(ctx.GetClip(), (CCRect{0, 0, 0, 0}));
    ctx.PopClip();
    EXPECT_EQ(ctx.GetClip(), (CCRect{5, 5, 20, 20}));
    ctx.PopClip();
    EXPECT_EQ(ctx.GetClip(), (CCRect{0, 0, 20, 20}));
}

TEST(DrawContext, DrawBitmapStaysInsideTargetClipAndSource)
{
    struct Case
    {
        const char* what;
        CCRect clip;
        CCPoint dest, src, size;
        CCRect drawn; // in target pixels
    } cases[] = {
        {"whole bitmap partly off the top left", {0, 0, 12, 12}, {-3, -3}, {0, 0}, {0, 0}, {0, 0, 7, 7}},
        {"partly off the bottom right", {0, 0, 12, 12}, {8, 9}, {0, 0}, {0, 0}, {8, 9, 12, 12}},
        {"inside a clip", {2, 3, 6, 5}, {0, 0}, {0, 0}, {0, 0}, {2, 3, 6, 5}},
        {"region larger than the source", {0, 0, 12, 12}, {1, 1}, {6, 6}, {10, 10}, {1, 1, 5, 5}},
        {"source point before the source", {0, 0, 12, 12}, {1, 1}, {-2, -1}, {5, 5}, {3, 2, 6, 6}},
        {"touching the clip edge", {0, 0, 5, 5}, {5, 0}, {0, 0}, {0, 0}, {0, 0, 0, 0}},
        {"empty clip", {0, 0, 0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 0, 0}},
        {"far away", {0, 0, 12, 12}, {2147483000, 5}, {0, 0}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCDrawContext ctx(12, 12);
        ctx.IntersectClip(c.clip);
        CCBitmap b;
        MakeOpaque(b, 10, 10);
        ctx.DrawBitmap(&b, c.dest, c.src, c.size);
        ExpectDrawn(ctx, c.drawn, c.dest.x - c.src.x, c.dest.y - c.src.y);
    }
}

TEST(DrawContext, DrawBitmapDrawsNothingWithoutABitmapAlphaOrValidity)
{
    CCDrawContext ctx(4, 4);
    CCBitmap b;
    MakeOpaque(b, 4, 4);
    // The three calls miss in turn a bitmap, a non-zero alpha and a valid bitmap. None of them
    // draws.
    ctx.DrawBitmap(nullptr, {0, 0}, {0, 0}, {0, 0});
    ctx.SetAlpha(0);
    ctx.DrawBitmap(&b, {0, 0}, {0, 0}, {0, 0});
    ctx.SetAlpha(255);
    b.valid = 0;
    ctx.DrawBitmap(&b, {0, 0}, {0, 0}, {0, 0});
    ExpectDrawn(ctx, {0, 0, 0, 0}, 0, 0);
}

TEST(DrawContext, DrawBitmapAppliesTheContextTint)
{
    CCDrawContext ctx(1, 1);
    CCBitmap b;
    MakeOpaque(b, 1, 1);
    b.ImageRow(0)[2] = 200;
    const u8 tint[3] = {128, 255, 255};
    ctx.SetTint(tint);
    ctx.DrawBitmap(&b, {0, 0}, {0, 0}, {0, 0});
    // ea 254 leaves the white target a weight of 1: high byte of 255 + (200 * 254 * 128 >> 8).
    EXPECT_EQ(At(ctx, 0, 0).r, 100);
    // Source green is 0 and the green tint is 255, so green stays 0.
    EXPECT_EQ(At(ctx, 0, 0).g, 0);
}

TEST(DrawContext, FillRectTakesRightAndBottomAsInclusiveWithinTheClip)
{
    struct Case
    {
        const char* what;
        CCRect clip, rect, filled;
    } cases[] = {
        {"zero width is one column", {0, 0, 40, 40}, {10, 10, 10, 20}, {10, 10, 11, 21}},
        {"bounded by the clip", {0, 0, 15, 15}, {10, 10, 30, 30}, {10, 10, 15, 15}},
        {"rectangle outside the clip", {0, 0, 15, 15}, {15, 0, 20, 5}, {0, 0, 0, 0}},
        {"clip inside the rectangle", {5, 6, 8, 9}, {0, 0, 40, 40}, {5, 6, 8, 9}},
        {"reversed rectangle", {0, 0, 40, 40}, {20, 20, 10, 10}, {0, 0, 0, 0}},
        {"reaching past the target", {0, 0, 40, 40}, {-5, 30, 1000, 1000}, {0, 30, 40, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCDrawContext ctx(40, 40);
        ctx.IntersectClip(c.clip);
        CCColor black(kBlack);
        ctx.FillRect(&black, c.rect);
        for (i32 y = 0; y < 40; ++y)
            for (i32 x = 0; x < 40; ++x)
            {
                const Pixel p = At(ctx, x, y);
                const u8 expected = c.filled.Contains({x, y}) ? 0 : 255;
                ASSERT_EQ(p.r, expected) << x << "," << y;
                ASSERT_EQ(p.g, expected) << x << "," << y;
                ASSERT_EQ(p.b, expected) << x << "," << y;
            }
    }
}

TEST(DrawContext, FillBlendsSourceOverAtTheContextAlphaAndLeavesByteThree)
{
    CCDrawContext ctx(1, 1);
    u8* p = ctx.GetTarget()->pixels.get();
    p[0] = 0;
    p[1] = 200;
    p[2] = 100;
    p[3] = 0x5A;
    const u8 rgba[4] = {255, 0, 100, 255};
    CCColor colour(rgba);
    ctx.SetAlpha(128);
    ctx.FillRect(&colour, {0, 0, 1, 1});
    // On the flipped target the bytes are R, G, B. At alpha 128, red goes from 0 toward 255 and
    // ends at 128, green goes from 200 toward 0 and ends at 100, and blue stays 100.
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[3], 0x5A);
}

TEST(DrawContext, FillOutsideABracketOrOnAnotherThreadDoesNothing)
{
    CCDrawContext ctx(3, 3);
    CCColor black(kBlack);
    // Outside a BeginCG/EndCG bracket the fill is ignored. Its rect is inclusive, so {1, 1, 1, 1}
    // covers pixel 1, 1.
    ctx.FillRectCG(&black, {1, 1, 1, 1});
    EXPECT_TRUE(IsWhite(ctx, 1, 1));

    ctx.BeginCG(ctx.GetClip());
    // The fill from another thread inside the bracket is ignored, so pixel 2, 2 stays white.
    std::thread other([&] { ctx.FillRectCG(&black, {2, 2, 2, 2}); });
    other.join();
    ctx.FillRectCG(&black, {1, 1, 1, 1});
    ctx.EndCG();
    EXPECT_EQ(At(ctx, 1, 1).r, 0);
    EXPECT_TRUE(IsWhite(ctx, 2, 2));
    EXPECT_TRUE(IsWhite(ctx, 0, 0));

    // The bracket's own clip bounds the fill as well.
    ctx.BeginCG({0, 0, 3, 2});
    ctx.FillRectCG(&black, {2, 2, 2, 2});
    ctx.EndCG();
    EXPECT_TRUE(IsWhite(ctx, 2, 2));
}

TEST(DrawContext, StripFrameIsLimitedToTheLastFrameAndTakenAsSixteenBits)
{
    struct Case
    {
        u32 frame;
        i32 expectedFrame;
    } cases[] = {{0, 0}, {2, 2}, {7, 4}, {65540, 4}, {65537, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frame);
        CCImageStrip strip;
        // 17 / 5 truncates to frames 3 pixels wide.
        MakeOpaque(strip, 17, 2); // 5 frames of 3 columns, 2 columns never drawn
        strip.SetFrameCount(5);
        ASSERT_EQ(strip.frameWidth, 3);
        CCDrawContext ctx(4, 3);
        ctx.DrawStripFrame(&strip, {1, 1}, c.frame);
        // Frame 7 clamps to the last frame, 4. 65540 taken as 16 bits is 4, and 65537 is 1. The 4
        // × 3 context at 1, 1 shows exactly one 3 × 2 frame.
        ExpectDrawn(ctx, {1, 1, 4, 3}, 1 - 3 * c.expectedFrame, 1);
    }
}

TEST(DrawContext, StripWithoutFramesDrawsNothing)
{
    struct Case
    {
        const char* what;
        bool byCount;
        u16 argument;
    } cases[] = {
        {"frame count 0", true, 0},
        {"frame width 0", false, 0},
        {"more frames than columns", true, 20},
        {"frame wider than the image", false, 18},
    };
    // A zero count, a zero width, 20 frames in 17 columns, or one frame 18 wide all leave
    // frameCount at 0, and nothing is drawn.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCImageStrip strip;
        MakeOpaque(strip, 17, 2);
        if (c.byCount)
            strip.SetFrameCount(c.argument);
        else
            strip.SetFrameWidth(c.argument);
        EXPECT_EQ(strip.frameCount, 0);
        CCDrawContext ctx(20, 3);
        ctx.DrawStripFrame(&strip, {0, 0}, 0);
        ExpectDrawn(ctx, {0, 0, 0, 0}, 0, 0);
    }

    CCImageStrip fieldsSetByHand;
    MakeOpaque(fieldsSetByHand, 17, 2);
    // Only frameCount is set and frameWidth is left as constructed. The draw still shows nothing.
    fieldsSetByHand.frameCount = 3;
    CCDrawContext ctx(20, 3);
    ctx.DrawStripFrame(&fieldsSetByHand, {0, 0}, 0);
    ExpectDrawn(ctx, {0, 0, 0, 0}, 0, 0);
}

TEST(ImageStrip, FrameSizesTruncate)
{
    CCImageStrip strip;
    MakeOpaque(strip, 100, 1);
    strip.SetFrameCount(3);
    // 100 / 3 truncates to 33, and a width of 30 gives 100 / 30 = 3 frames.
    EXPECT_EQ(strip.frameWidth, 33);
    EXPECT_EQ(strip.frameCount, 3);
    strip.SetFrameWidth(30);
    EXPECT_EQ(strip.frameCount, 3);
    EXPECT_EQ(strip.frameWidth, 30);
}

TEST(ImageStrip, NamedFactoriesChooseTheConstructor)
{
    const auto byCount = CCImageStrip::ByFrameCount(nullptr, 147, 1, 128);
    EXPECT_EQ(byCount->valid, 0);
    EXPECT_EQ(byCount->frameCount, 0); // the image is missing: no frames, and no division by zero
    // The width given is kept even though the image is missing, but there are no frames.
    const auto byWidth = CCImageStrip::ByFrameWidth(nullptr, 136, 17, 1);
    EXPECT_EQ(byWidth->frameWidth, 17);
    EXPECT_EQ(byWidth->frameCount, 0);
}
