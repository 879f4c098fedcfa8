/*
 * Exercises image loading from a resource archive named in the string registry, and the bitmap
 * cache built on it. Each test writes archive files into a fresh temporary folder. The toolkit
 * then reads them through CCBitmap or CCBitmapCache, and the test checks the decoded size, alpha
 * flag and pixels, or that nothing was loaded. Files such as Rq51.dat and Rq52.dat are numbered
 * siblings of the base archive, which the loader searches when the base does not hold an id. The
 * hook, the registry and the resource folder are global, so SetUp resets them before the toolkit
 * starts and TearDown undoes them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../support/ArchiveBytes.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"

namespace
{
using namespace ArchiveBytes;

// One call seen by RecordingHook; the data pointer is not kept, only the values the hook test
// compares.
struct HookCall
{
    u32 archiveIndex, id, size;
};
// Global because the hook is a plain function pointer with no context to carry a recorder; SetUp
// clears it for each test.
std::vector<HookCall> hookCalls;

// Records each call and returns 0 without reading the data; only the hook test installs it.
u32 RecordingHook(u32 archiveIndex, u32 id, u32*, u32 size)
{
    hookCalls.push_back({archiveIndex, id, size});
    return 0;
}

class ImageArchive : public ::testing::Test
{
protected:
    // Order matters: the registry names, the folder and a null hook are set before CCInitToolkit,
    // and the cache pointer is taken only after it. mkdtemp replaces the XXXXXX in the local
    // buffer, which is then copied into folder.
    void SetUp() override
    {
        CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
        CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
        char pattern[] = "/tmp/rq5-archive-XXXXXX";
        folder = mkdtemp(pattern);
        CCSetResourceFolder(folder);
        // Hook settings are global, so this removes a RecordingHook left installed by the hook
        // test.
        CCSetHook(CCHOOK_RESOURCE_DATA, static_cast<ResourceDataHook>(nullptr));
        hookCalls.clear();
        CCInitToolkit();
        cache = CCGetBitmapCache();
    }
    // Stops the toolkit before removing files; rmdir only succeeds on an empty folder, so every
    // file must have been created through Write to be listed in written.
    void TearDown() override
    {
        CCExitToolkit();
        for (const auto& name : written)
            std::remove((folder + "/" + name).c_str());
        rmdir(folder.c_str());
        CCSetResourceFolder("");
    }
    // The ofstream is a temporary, so it is closed and flushed at the end of this statement,
    // before the toolkit reads the file.
    void Write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        written.push_back(name);
    }

    std::string folder;
    std::vector<std::string> written;
    CCBitmapCache* cache = nullptr;
};
} // namespace

TEST_F(ImageArchive, DamagedOrUnusualArchivesGiveTheImageOrNothingButNeverReadAstray)
{
    const u32 id = 300;
    struct Case
    {
        const char* name;
        std::map<std::string, Bytes> files;
        bool valid;
        u32 width, height;
        u8 hasAlpha;
    };
    // 4094 filler entries plus the target give an index count of 4095, which is read; tooMany
    // reaches 4096, which is skipped.
    std::vector<Entry> many = Filler(4094, 1000);
    many.push_back({id, Blob(2, 1, 32)});
    std::vector<Entry> tooMany = Filler(4095, 1000);
    tooMany.push_back({id, Blob(2, 1, 32)});
    // other is a 5 x 4 image under the same id, so a 5 x 4 result shows the loader went on to a
    // numbered file.
    const Bytes other = Archive({{id, Blob(5, 4, 32)}});
    // without holds only id + 1, so the loader finds no entry for id in it.
    const Bytes without = Archive({{id + 1, Blob(1, 1, 32)}});

    // Per the case names, a third entry value states the entry's size and a fourth its offset.
    // 24-bit and lower depths load without alpha, 32-bit with it. The numbered search stops at the
    // first absent file: with Rq51.dat absent, Rq52.dat is never read.
    const Case cases[] = {
        {"count 4095 is read", {{"Rq5.dat", Archive(many)}}, true, 2, 1, 1},
        {"count 4096 is skipped for the next file", {{"Rq5.dat", Archive(tooMany)}, {"Rq51.dat", other}}, true, 5, 4, 1},
        {"count 0", {{"Rq5.dat", Archive({}, 0)}}, false, 0, 0, 0},
        {"the first of two equal ids", {{"Rq5.dat", Archive({{id, Blob(2, 2, 32)}, {id, Blob(3, 3, 32)}})}}, true, 2, 2, 1},
        {"size 0 counts as absent", {{"Rq5.dat", Archive({{id, Blob(2, 2, 32), 0}})}, {"Rq51.dat", other}}, true, 5, 4, 1},
        {"base file missing", {{"Rq51.dat", other}}, false, 0, 0, 0},
        {"base without the id and Rq51.dat missing", {{"Rq5.dat", without}, {"Rq52.dat", other}}, false, 0, 0, 0},
        {"id only in a numbered file", {{"Rq5.dat", without}, {"Rq51.dat", without}, {"Rq52.dat", other}}, true, 5, 4, 1},
        {"24-bit rows are padded", {{"Rq5.dat", Archive({{id, Blob(3, 2, 24)}})}}, true, 3, 2, 0},
        {"8 bits per pixel reads as 24-bit", {{"Rq5.dat", Archive({{id, Blob(4, 2, 8)}})}}, true, 4, 2, 0},
        {"16 bits per pixel reads as 24-bit", {{"Rq5.dat", Archive({{id, Blob(4, 2, 16)}})}}, true, 4, 2, 0},
        {"blob exactly as long as its pixel offset", {{"Rq5.dat", Archive({{id, Blob(0, 0, 32)}})}}, false, 0, 0, 0},
        {"width 0", {{"Rq5.dat", Archive({{id, Blob(0, 3, 32, 12)}})}}, false, 0, 0, 0},
        {"height 0", {{"Rq5.dat", Archive({{id, Blob(3, 0, 32, 12)}})}}, false, 0, 0, 0},
        {"pixel data one byte short", {{"Rq5.dat", Archive({{id, Blob(3, 2, 32, -1)}})}}, false, 0, 0, 0},
        {"blob shorter than its header", {{"Rq5.dat", Archive({{id, Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 1, 2, 3, 4}}})}}, false, 0, 0, 0},
        {"offset past the end of the file", {{"Rq5.dat", Archive({{id, Blob(2, 2, 32), -1, 1 << 20}})}}, false, 0, 0, 0},
        {"size past the end of the file", {{"Rq5.dat", Archive({{id, Blob(2, 2, 32), 1 << 20}})}}, false, 0, 0, 0},
        {"size of a terabyte", {{"Rq5.dat", Archive({{id, Blob(2, 2, 32), i64(1) << 40}})}}, false, 0, 0, 0},
        {"index longer than the file", {{"Rq5.dat", Archive({{id, Blob(2, 2, 32)}}, 40)}}, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& [name, bytes] : c.files)
            Write(name, bytes);
        // A null archive name reads the archive named in the registry, here Rq5.dat.
        CCBitmap bitmap(nullptr, id, 1);
        EXPECT_EQ(bitmap.valid != 0, c.valid);
        if (c.valid)
        {
            EXPECT_EQ(bitmap.width, c.width);
            EXPECT_EQ(bitmap.height, c.height);
            EXPECT_EQ(bitmap.hasAlpha, c.hasAlpha);
            EXPECT_NE(bitmap.pixels, nullptr);
        }
        // Each case removes its files so the next one starts from an empty folder.
        for (const auto& name : written)
            std::remove((folder + "/" + name).c_str());
        written.clear();
    }
}

TEST_F(ImageArchive, HeaderSizesWhoseRowArithmeticOverflowsGiveNoImage)
{
    const u32 id = 301;
    // In 32-bit arithmetic 4 x 0x40000001 is 0x100000004, which wraps to 4, and 65536 x 65536
    // wraps to 0; each such size must give no image rather than one sized by the wrapped value.
    struct Case
    {
        const char* name;
        u32 w, h;
    } cases[] = {
        {"4 x width wraps to 4", 0x40000001u, 1},
        {"24-bit row wraps", 0x55555556u, 1},
        {"width x height wraps", 65536, 65536},
        {"height near 2^32", 1, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A valid 1 x 1 32-bit blob whose width and height fields are then overwritten in place.
        Bytes blob = Blob(1, 1, 32, 60);
        // Width goes at byte 18 and height at byte 22 of the blob.
        PutBE(blob, 18, c.w, 4);
        PutBE(blob, 22, c.h, 4);
        Write("Rq5.dat", Archive({{id, blob}}));
        CCBitmap bitmap(nullptr, id, 1);
        EXPECT_FALSE(bitmap.valid);
        EXPECT_EQ(bitmap.pixels, nullptr);
    }
}

TEST_F(ImageArchive, PixelsAreTheDataAfterThePixelOffset)
{
    // The pixel data compared below starts at byte 60 of the blob.
    Bytes blob = Blob(2, 1, 32, 0, 60);
    Write("Rq5.dat", Archive({{302, blob}}));
    CCBitmap bitmap(nullptr, 302, 0);
    ASSERT_TRUE(bitmap.valid);
    EXPECT_EQ(bitmap.hasAlpha, 1);
    EXPECT_TRUE(std::equal(blob.begin() + 60, blob.end(), bitmap.pixels.get()));
}

// The pixels of a loaded image lie after the header in the buffer that was read; each
// later load, reset or creation frees that buffer whole (the sanitizer build checks it).
TEST_F(ImageArchive, ABitmapLoadedAtAnOffsetIsReloadedResetAndRecreatedWithItsPixelsIntact)
{
    const Bytes first = Blob(2, 1, 32, 0, 60);
    const Bytes second = Blob(1, 2, 32, 0, 54);
    Write("Rq5.dat", Archive({{302, first}, {303, second}}));
    CCBitmap bitmap(nullptr, 302, 0);
    ASSERT_TRUE(bitmap.valid);
    // Loading 303 into a bitmap already holding 302 must replace the earlier buffer.
    ASSERT_TRUE(bitmap.Load(nullptr, 303));
    EXPECT_TRUE(std::equal(second.begin() + 54, second.end(), bitmap.pixels.get()));
    bitmap.Reset();
    EXPECT_EQ(bitmap.pixels, nullptr);
    ASSERT_TRUE(bitmap.Load(nullptr, 302));
    ASSERT_TRUE(bitmap.Create(3, 2));
    // A created 3 x 2 bitmap has 4 bytes per pixel, so index 4 * 3 * 2 - 1 = 23 is its last byte.
    EXPECT_EQ(bitmap.pixels[4 * 3 * 2 - 1], 0xFF);
    ASSERT_TRUE(bitmap.Load(nullptr, 302));
    EXPECT_TRUE(std::equal(first.begin() + 60, first.end(), bitmap.pixels.get()));
}

TEST_F(ImageArchive, TheHookSeesEveryBlobOnceWithItsArchiveIndexAndFullSize)
{
    CCSetHook(CCHOOK_RESOURCE_DATA, &RecordingHook);
    const Bytes blob = Blob(3, 3, 24);
    // Id 9 has an empty blob in the base and none in Rq51.dat, so it is read from Rq52.dat,
    // archive index 2; the hook sees only the two blobs loaded, not the empty entry or id 8.
    Write("Rq5.dat", Archive({{7, Blob(1, 1, 32)}, {9, Bytes()}}));
    Write("Rq51.dat", Archive({{8, Blob(1, 1, 32)}}));
    Write("Rq52.dat", Archive({{9, blob}}));
    CCBitmap fromBase(nullptr, 7, 1);
    CCBitmap fromSecond(nullptr, 9, 1);
    EXPECT_TRUE(fromBase.valid);
    EXPECT_TRUE(fromSecond.valid);
    ASSERT_EQ(hookCalls.size(), 2u);
    EXPECT_EQ(hookCalls[0].archiveIndex, 0u);
    EXPECT_EQ(hookCalls[0].id, 7u);
    EXPECT_EQ(hookCalls[1].archiveIndex, 2u);
    EXPECT_EQ(hookCalls[1].id, 9u);
    EXPECT_EQ(hookCalls[1].size, blob.size());
}

TEST_F(ImageArchive, CacheSharesAnImageUntilItsLastReleaseDeletesIt)
{
    Write("Rq5.dat", Archive({{1, Blob(2, 2, 32)}}));
    // Two requests for the same id and argument share one bitmap with two references; the second
    // release deletes it.
    CCBitmap* a = cache->GetBitmap(1, 1);
    CCBitmap* b = cache->GetBitmap(1, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache->GetRefs(a), 2u);
    EXPECT_EQ(cache->GetTotalRefs(), 2u);
    cache->Release(a);
    cache->Release(a);
    EXPECT_EQ(cache->GetLoadedCount(), 0u);
    EXPECT_EQ(cache->GetLiveCount(), 0u);
    cache->Release(a); // no slot holds it any more: nothing happens
    EXPECT_EQ(cache->GetTotalRefs(), 0u);
    // Id 2 is not in the archive, so the lookup gives null.
    EXPECT_EQ(cache->GetBitmap(2, 1), nullptr);
}

TEST_F(ImageArchive, KeepLoadedKeepsReleasedImagesUntilItIsCleared)
{
    Write("Rq5.dat", Archive({{1, Blob(2, 2, 32)}}));
    // Keep-loaded holds a released image in its slot, but a later request loads a fresh copy
    // instead of reusing it; clearing the setting frees the released one and leaves the live one.
    cache->SetKeepLoaded(1);
    CCBitmap* first = cache->GetBitmap(1, 1);
    cache->Release(first);
    EXPECT_EQ(cache->GetLoadedCount(), 1u);
    CCBitmap* second = cache->GetBitmap(1, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache->GetLoadedCount(), 2u);
    cache->SetKeepLoaded(0);
    EXPECT_EQ(cache->GetLoadedCount(), 1u);
    EXPECT_EQ(cache->GetRefs(second), 1u);
}

TEST_F(ImageArchive, StripsAndPlainBitmapsOfOneIdLiveInTwoSlots)
{
    Write("Rq5.dat", Archive({{1, Blob(12, 2, 32)}}));
    // 12 pixels wide split into 3 frames gives 4-pixel frames.
    CCImageStrip* byCount = cache->GetImageStripByCount(1, 3, 1);
    ASSERT_NE(byCount, nullptr);
    EXPECT_EQ(byCount->frameWidth, 4);
    // Once the strip is loaded, later strip requests for the id return it whatever frame count or
    // width they ask, each adding a reference.
    EXPECT_EQ(cache->GetImageStripByCount(1, 4, 1), byCount);
    EXPECT_EQ(cache->GetImageStripByWidth(1, 6, 1), byCount);
    EXPECT_EQ(cache->GetRefs(byCount), 3u);

    CCBitmap* plainFirst = cache->GetBitmap(1, 1); // finds the strip
    EXPECT_EQ(plainFirst, byCount);
    // Four references: three strip requests and the GetBitmap that found the strip.
    for (int i = 0; i < 4; ++i)
        cache->Release(byCount);
    CCBitmap* plain = cache->GetBitmap(1, 1);
    // After a plain load, a strip request does not reuse the plain bitmap but takes a second slot;
    // width 6 splits 12 pixels into 2 frames.
    CCImageStrip* strip = cache->GetImageStripByWidth(1, 6, 1);
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(static_cast<CCBitmap*>(strip), plain);
    EXPECT_EQ(strip->frameCount, 2);
    EXPECT_EQ(cache->GetRefs(plain), 1u);
    EXPECT_EQ(cache->GetLiveCount(), 2u);
}

TEST_F(ImageArchive, The1025thDistinctImageIsNotLoaded)
{
    std::vector<Entry> entries;
    for (u32 id = 1; id <= 1025; ++id)
        entries.push_back({id, Blob(1, 1, 32)});
    Write("Rq5.dat", Archive(entries));
    // Ids 1 to 1024 fill the cache; the 1025th distinct id is refused while an already loaded id,
    // here 5, is still served.
    for (u32 id = 1; id <= 1024; ++id)
        ASSERT_NE(cache->GetBitmap(id, 1), nullptr) << id;
    EXPECT_EQ(cache->GetBitmap(1025, 1), nullptr);
    EXPECT_NE(cache->GetBitmap(5, 1), nullptr);
}

TEST_F(ImageArchive, NothingLoadsWithoutABundleIdentifierOrArchiveName)
{
    Write("Rq5.dat", Archive({{1, Blob(1, 1, 32)}}));
    // A folder that does not exist gives no image; restoring the folder lets an explicitly named
    // archive load, while a name with no file gives an invalid bitmap.
    CCSetResourceFolder(folder + "/missing");
    EXPECT_EQ(cache->GetBitmap(1, 1), nullptr);
    CCSetResourceFolder(folder);
    CCBitmap named("Rq5.dat", 1, 1);
    EXPECT_TRUE(named.valid);
    CCBitmap unknown("Other.dat", 1, 1);
    EXPECT_FALSE(unknown.valid);
}

// The archive missing, or cut short while a package upgrade writes it, is not remembered:
// the next request after it is whole again reads the image.
TEST_F(ImageArchive, AnImageThatCouldNotBeReadIsReadAgainAtTheNextRequest)
{
    cache->SetKeepLoaded(1);
    const Bytes whole = Archive({{1, Blob(2, 2, 32)}, {2, Blob(6, 2, 32)}});
    // The first pass writes nothing, so no archive file exists; the second writes only the first
    // 36 bytes of the whole archive.
    for (const Bytes& unreadable : {Bytes{}, Bytes(whole.begin(), whole.begin() + 4 + 2 * 16)})
    {
        if (!unreadable.empty())
            Write("Rq5.dat", unreadable);
        EXPECT_EQ(cache->GetBitmap(1, 1), nullptr);
        EXPECT_EQ(cache->GetImageStripByCount(2, 3, 1), nullptr);
    }
    // Even with keep-loaded set, neither failure left an entry in the cache.
    EXPECT_EQ(cache->GetLoadedCount(), 0u);
    Write("Rq5.dat", whole);
    EXPECT_NE(cache->GetBitmap(1, 1), nullptr);
    EXPECT_NE(cache->GetImageStripByCount(2, 3, 1), nullptr);
}
