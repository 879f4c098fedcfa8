/*
 * Tests two copy functions. CopyOffscreenRows converts the offscreen's R, G, B, X bytes into B, G,
 * R, A bytes with alpha 255, for a width by height block written into an image with the given
 * stride. CopyOffscreenArea does the same for a rectangle clipped to the offscreen, writing each
 * pixel to the same place in the image. The tests check the channel order, that row padding and
 * pixels outside the area keep their old bytes, and clipping over corners, empty areas and areas
 * lying off the offscreen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/app/OffscreenCopy.h"
#include "toolkit/draw/CCDrawContext.h"

TEST(OffscreenCopy, RgbxPixelsBecomeOpaqueBgraPixelsRowByRow)
{
    CCDrawContext offscreen(3, 2);
    CCBitmap& pixels = *offscreen.GetTarget();
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 3; ++x)
        {
            u8* p = pixels.ImageRow(y) + 4 * x;
            // Every channel of every pixel gets a distinct value. For example, pixel (1, 0) has R
            // 10, G 110 and B 201.
            p[0] = static_cast<u8>(10 * x + y);      // R
            p[1] = static_cast<u8>(100 + 10 * x + y); // G
            p[2] = static_cast<u8>(200 + x + y);      // B
            p[3] = static_cast<u8>(x * 7);            // X: undefined, any value
        }
    // Rows of the image are wider than the frame: the padding must stay as it was.
    const std::ptrdiff_t stride = 4 * 3 + 8;
    std::vector<u8> image(static_cast<size_t>(stride) * 2, 0xAB);
    CopyOffscreenRows(pixels, image.data(), stride, 3, 2);
    for (u32 y = 0; y < 2; ++y)
    {
        for (u32 x = 0; x < 3; ++x)
        {
            const u8* q = image.data() + y * stride + 4 * x;
            EXPECT_EQ(q[0], 200 + x + y) << x << "," << y; // B
            EXPECT_EQ(q[1], 100 + 10 * x + y);              // G
            EXPECT_EQ(q[2], 10 * x + y);                    // R
            EXPECT_EQ(q[3], 255);                           // A
        }
        // Bytes 12 to 19 of each row are padding and must still read 0xAB.
        for (std::ptrdiff_t i = 12; i < stride; ++i)
            EXPECT_EQ(image[static_cast<size_t>(y * stride + i)], 0xAB);
    }
}

TEST(OffscreenCopy, EveryPixelOfAWideRowIsConvertedWhateverItsPlaceInTheRow)
{
    constexpr u32 kWidth = 8 + 4 + 3;
    CCDrawContext offscreen(kWidth, 3);
    CCBitmap& pixels = *offscreen.GetTarget();
    for (u32 y = 0; y < 3; ++y)
        for (u32 i = 0; i < 4 * kWidth; ++i)
            pixels.ImageRow(y)[i] = static_cast<u8>(i * 29 + y * 7 + 1);
    std::vector<u8> image(4 * kWidth * 3, 0);
    // The stride equals 4 times kWidth here, so the image has no padding.
    CopyOffscreenRows(pixels, image.data(), 4 * kWidth, kWidth, 3);
    for (u32 y = 0; y < 3; ++y)
        for (u32 x = 0; x < kWidth; ++x)
        {
            const u8* p = pixels.ImageRow(y) + 4 * x;
            const u8* q = image.data() + 4 * (y * kWidth + x);
            EXPECT_EQ(q[0], p[2]) << x << "," << y;
            EXPECT_EQ(q[1], p[1]) << x << "," << y;
            EXPECT_EQ(q[2], p[0]) << x << "," << y;
            EXPECT_EQ(q[3], 255) << x << "," << y;
        }
}

TEST(OffscreenCopy, AnAreaCopiesItsOwnPixelsAndLeavesEveryOtherPixelOfTheImageAlone)
{
    constexpr u32 kWidth = 12, kHeight = 6;
    CCDrawContext offscreen(kWidth, kHeight);
    CCBitmap& pixels = *offscreen.GetTarget();
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 i = 0; i < 4 * kWidth; ++i)
            pixels.ImageRow(y)[i] = static_cast<u8>(i * 13 + y * 5 + 3);
    // The copied rect is the area clipped to 0..12 by 0..6. For example, (-5, -2)–(2, 3) clips to
    // (0, 0)–(2, 3). An area of zero width, or one lying right of column 12, copies nothing.
    const struct
    {
        i32 left, top, right, bottom;
        i32 copiedLeft, copiedTop, copiedRight, copiedBottom;
    } cases[] = {
        {3, 1, 10, 4, 3, 1, 10, 4},     // inside
        {-5, -2, 2, 3, 0, 0, 2, 3},     // over the top-left corner
        {9, 4, 40, 30, 9, 4, 12, 6},    // over the bottom-right corner
        {5, 2, 5, 6, 0, 0, 0, 0},       // empty
        {20, 1, 30, 3, 0, 0, 0, 0},     // beside the offscreen
    };
    for (const auto& c : cases)
    {
        // The image has the offscreen's size and stride and is preset to 0xAB, so every pixel
        // outside the copied rect must still read 0xAB.
        std::vector<u8> image(4 * kWidth * kHeight, 0xAB);
        CopyOffscreenArea(pixels, image.data(), 4 * kWidth, c.left, c.top, c.right, c.bottom);
        for (u32 y = 0; y < kHeight; ++y)
            for (u32 x = 0; x < kWidth; ++x)
            {
                const u8* p = pixels.ImageRow(y) + 4 * x;
                const u8* q = image.data() + 4 * (y * kWidth + x);
                const bool copied = i32(x) >= c.copiedLeft && i32(x) < c.copiedRight && i32(y) >= c.copiedTop &&
                                    i32(y) < c.copiedBottom;
                const u8 expected[4] = {copied ? p[2] : u8{0xAB}, copied ? p[1] : u8{0xAB}, copied ? p[0] : u8{0xAB},
                                        copied ? u8{255} : u8{0xAB}};
                EXPECT_EQ(std::memcmp(q, expected, 4), 0)
                    << "area " << c.left << "," << c.top << "-" << c.right << "," << c.bottom << " pixel " << x << ","
                    << y;
            }
    }
}
