/*
 * Loads every image of the page from the built resources folder through the bitmap cache, using
 * the real decipher hook. For each image it checks the strip's frame count, total width, height
 * and alpha kind against the inventory table. The registry strings, resource folder and
 * resource-data hook are set before CCInitToolkit, because loading depends on them. The hook and
 * folder are cleared after the toolkit stops, so later tests in the process see neither.
 */
#include <gtest/gtest.h>

#include "platform/ResourceCipher.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"

// The images the page asks for, as the artwork inventory lists them.
TEST(Artwork, EveryImageOfThePageLoadsDecipheredWithItsSizeAndFrames)
{
    // A strip's full width is frameWidth times frames. For example, id 147 has 128 frames 32
    // pixels wide, so its width is 4096.
    struct Image
    {
        u32 id;
        u16 frameWidth, height, frames;
        u8 hasAlpha;
    } images[] = {
        {200, 640, 480, 1, 0}, {128, 100, 34, 2, 1}, {131, 100, 34, 2, 1}, {132, 100, 34, 2, 1},
        {133, 100, 34, 2, 1},  {134, 100, 34, 2, 1}, {129, 100, 34, 2, 1}, {172, 100, 34, 1, 1},
        {206, 20, 14, 2, 1},   {207, 20, 14, 2, 1},  {208, 20, 14, 2, 1},  {402, 601, 370, 1, 0},
        {401, 601, 370, 1, 0}, {400, 601, 370, 1, 0}, {170, 63, 19, 2, 1}, {171, 63, 19, 2, 1},
        {135, 99, 15, 1, 1},   {136, 17, 22, 3, 1},  {137, 20, 21, 3, 1},  {138, 20, 21, 3, 1},
        {139, 20, 21, 3, 1},   {140, 20, 21, 3, 1},  {141, 99, 16, 1, 1},  {144, 28, 14, 1, 1},
        {150, 40, 16, 1, 1},   {213, 66, 14, 1, 1},  {142, 40, 24, 1, 1},  {143, 130, 32, 1, 1},
        {145, 53, 11, 3, 1},   {146, 53, 11, 3, 1},  {211, 42, 11, 3, 1},  {212, 42, 11, 3, 1},
        {214, 53, 16, 3, 1},   {148, 53, 11, 2, 1},  {149, 28, 12, 2, 1},  {147, 32, 34, 128, 1},
        {160, 12, 12, 2, 1},   {161, 12, 12, 2, 1},  {209, 28, 22, 2, 1},  {210, 40, 16, 2, 1},
    };
    // The registry keeps the first value set for an id, so these Sets must come before anything
    // reads these ids.
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
    CCSetResourceFolder(RQ5_BINARY_DIR "/bin/Resources");
    CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
    CCInitToolkit();
    for (const Image& im : images)
    {
        SCOPED_TRACE(im.id);
        // The cache is asked for a strip by frame width and derives the frame count from the image
        // width. Each strip is released after its checks, so the cache's references balance before
        // the toolkit stops.
        CCImageStrip* strip = CCGetBitmapCache()->GetImageStripByWidth(im.id, im.frameWidth, im.hasAlpha);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->frameCount, im.frames);
        EXPECT_EQ(strip->width, u32(im.frameWidth) * im.frames);
        EXPECT_EQ(strip->height, im.height);
        EXPECT_EQ(strip->hasAlpha, im.hasAlpha);
        CCGetBitmapCache()->Release(strip);
    }
    CCExitToolkit();
    // The null pointer is cast so the call takes the resource-data hook's type.
    CCSetHook(CCHOOK_RESOURCE_DATA, static_cast<ResourceDataHook>(nullptr));
    CCSetResourceFolder("");
}
