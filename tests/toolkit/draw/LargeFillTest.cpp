/*
 * Checks that filling a rectangle in one call leaves the same bytes as filling each of its pixels
 * with a one-pixel rectangle. Both contexts start from the same seeded buffer, and colours with
 * alpha 0, 1, 128 and 255 are combined with several context alphas, so blending is covered and not
 * only overwrite.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/draw/CCColor.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
// Every byte value in every channel, and byte 3 marked.
void Seed(CCDrawContext& ctx)
{
    CCBitmap* t = ctx.GetTarget();
    // i * 37 repeats every 256 bytes, one 64-pixel row, so the i / 1024 term shifts it every four
    // rows.
    for (std::size_t i = 0; i < t->BufferBytes(); ++i)
        t->pixels[i] = static_cast<u8>(i % 4 == 3 ? 0xA5 : i * 37 + i / 1024);
}

std::vector<u8> Pixels(CCDrawContext& ctx)
{
    const CCBitmap* t = ctx.GetTarget();
    return std::vector<u8>(t->pixels.get(), t->pixels.get() + t->BufferBytes());
}

TEST(LargeFill, GivesEveryPixelWhatAFillOfThatPixelAloneGivesIt)
{
    const u8 colours[][4] = {{255, 0, 100, 255}, {12, 200, 77, 128}, {1, 2, 3, 0}, {250, 251, 252, 1}};
    const u8 alphas[] = {255, 128, 1, 77};
    for (const auto& rgba : colours)
        for (const u8 alpha : alphas)
        {
            CCColor colour(rgba);
            CCDrawContext whole(64, 48);
            CCDrawContext pixelByPixel(64, 48);
            Seed(whole);
            Seed(pixelByPixel);
            whole.SetAlpha(alpha);
            pixelByPixel.SetAlpha(alpha);
            // Corners are inclusive, as the per-pixel loops from 3 to 60 and 2 to 45 show.
            whole.FillRect(&colour, {3, 2, 60, 45});
            for (i32 y = 2; y <= 45; ++y)
                for (i32 x = 3; x <= 60; ++x)
                    pixelByPixel.FillRect(&colour, {x, y, x, y});
            EXPECT_TRUE(Pixels(whole) == Pixels(pixelByPixel))
                << int{rgba[0]} << "," << int{rgba[1]} << "," << int{rgba[2]} << "," << int{rgba[3]} << " at "
                << int{alpha};
        }
}
}
