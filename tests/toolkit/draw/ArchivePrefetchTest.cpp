/*
 * Checks that CCArchivePrefetch, which reads and deciphers an archive's blobs ahead of the loads,
 * changes only who does the work: CCBitmap loads must give the same images whether a prefetch
 * exists or not. The fixture's ArchiveFolder writes the test archive and is built with
 * CountingDecipher. Every decipher call raises hookCalls, so a test can tell whether a load took a
 * prefetched blob or read and deciphered it again. Each test first loads without a prefetch to get
 * the expected images, then builds a prefetch and compares. The cases cover blobs handed over
 * once, damaged or missing archives, prefetches for another file, index or hook, unused prefetches
 * and ids left out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "../support/ArchiveBytes.h"
#include "../support/ArchiveFolder.h"
#include "platform/ResourceCipher.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/draw/CCArchivePrefetch.h"
#include "toolkit/draw/CCBitmap.h"

namespace
{
using namespace ArchiveBytes;

// The counter is atomic because the prefetch may decipher on its own threads while the test thread
// also loads.
std::atomic<u32> hookCalls{0};

// CountingDecipher counts the call, then gives exactly what DecipherResourceData gives, so
// counting never changes the images.
u32 CountingDecipher(u32 archiveIndex, u32 id, u32* data, u32 size)
{
    ++hookCalls;
    return DecipherResourceData(archiveIndex, id, data, size);
}

// OtherDecipher returns the same bytes as CountingDecipher but has a different address. A prefetch
// made with it differs from the loads only in which hook it holds.
u32 OtherDecipher(u32 archiveIndex, u32 id, u32* data, u32 size)
{
    return DecipherResourceData(archiveIndex, id, data, size);
}

// Enciphers the blob in place with archive index 0 and its id, so a load with index 0 and the same
// id deciphers it back.
Entry Enciphered(u32 id, Bytes blob)
{
    EncipherResourceData(0, id, blob.data(), blob.size());
    return {id, std::move(blob)};
}

// What a load gives, compared whole.
struct Image
{
    bool valid = false;
    u32 width = 0, height = 0;
    u8 hasAlpha = 0;
    Bytes pixels;

    bool operator==(const Image& other) const
    {
        return valid == other.valid && width == other.width && height == other.height &&
               hasAlpha == other.hasAlpha && pixels == other.pixels;
    }
};

// Builds a snapshot of one load. Pixels are copied (BufferBytes of them) only for a valid bitmap,
// so invalid loads compare by their fields alone.
Image Load(u32 id)
{
    CCBitmap bitmap(nullptr, id, 0);
    Image image{bitmap.valid != 0, bitmap.width, bitmap.height, bitmap.hasAlpha, {}};
    if (image.valid)
        image.pixels.assign(bitmap.pixels.get(), bitmap.pixels.get() + bitmap.BufferBytes());
    return image;
}

// Keeps the order of ids, so results line up with the expected vector index by index.
std::vector<Image> LoadAll(const std::vector<u32>& ids)
{
    std::vector<Image> images;
    for (u32 id : ids)
        images.push_back(Load(id));
    return images;
}

// Page-like images: from a few bytes up to sizes deciphered on several threads.
std::vector<Entry> PageLikeEntries()
{
    return {Enciphered(128, Blob(3, 2, 24)), Enciphered(129, Blob(40, 30, 32)), Enciphered(130, Blob(300, 200, 24)),
            Enciphered(131, Blob(640, 480, 32)), Enciphered(132, Blob(1, 1, 32))};
}

class ArchivePrefetch : public ::testing::Test
{
protected:
    // The counter is shared by all tests in the process, so each test starts from zero.
    void SetUp() override { hookCalls = 0; }
    void Write(const Bytes& bytes) { archive.Write(bytes); }
    void Remove() { archive.Remove(); }

    // The archive is declared before the two references below, so its strings exist when they are
    // bound.
    ArchiveFolder archive{&CountingDecipher};
    const std::string& folder = archive.folder;
    const std::string& archiveName = archive.archiveName;
};
} // namespace

TEST_F(ArchivePrefetch, ThePageTakesEachPrefetchedBlobOnceAndGetsTheImagesItWouldHaveRead)
{
    const std::vector<u32> ids = {128, 129, 130, 131, 132};
    Write(Archive(PageLikeEntries()));
    const std::vector<Image> read = LoadAll(ids);
    for (const Image& image : read)
        ASSERT_TRUE(image.valid);

    // The baseline loads above deciphered every blob themselves. Resetting here makes the count
    // below cover only the prefetch and the loads that follow.
    hookCalls = 0;
    CCArchivePrefetch prefetch(folder, archiveName, 0, &CountingDecipher);
    EXPECT_EQ(LoadAll(ids), read);
    // Every blob was deciphered by the prefetch, none again by the loading.
    EXPECT_EQ(hookCalls.load(), ids.size());
    // Handed over once: a second load of an image reads it from the file again.
    EXPECT_EQ(Load(131), read[3]);
    // 5 blobs deciphered by the prefetch, plus 1 for the second load of id 131, which reads from
    // the file: ids.size() + 1 = 6.
    EXPECT_EQ(hookCalls.load(), ids.size() + 1);
}

TEST_F(ArchivePrefetch, DamagedOrMissingArchivesLoadExactlyAsWithoutOne)
{
    const u32 id = 300;
    const std::vector<u32> probes = {id, id + 1, id + 2};
    // 4095 filler entries plus the one below make the archive hold 4096 entries, the count this
    // case is named for.
    std::vector<Entry> tooMany = Filler(4095, 1000);
    tooMany.push_back(Enciphered(id, Blob(2, 1, 32)));
    struct Case
    {
        const char* name;
        bool present;
        Bytes archive;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"empty file", true, {}},
        {"count 0", true, Archive({}, 0)},
        {"count 4096", true, Archive(tooMany)},
        {"index longer than the file", true, Archive({Enciphered(id, Blob(2, 2, 32))}, 40)},
        {"size 0", true, Archive({{id, Blob(2, 2, 32), 0}, Enciphered(id + 1, Blob(2, 2, 32))})},
        {"offset past the end", true, Archive({{id, Blob(2, 2, 32), -1, 1 << 20}, Enciphered(id + 1, Blob(3, 3, 24))})},
        {"size past the end", true, Archive({Enciphered(id + 1, Blob(3, 3, 24)), {id, Blob(2, 2, 32), 1 << 20}})},
        {"size of a terabyte", true, Archive({{id, Blob(2, 2, 32), i64(1) << 40}})},
        {"first of two equal ids damaged", true,
         Archive({{id, Blob(2, 2, 32), 0}, Enciphered(id, Blob(3, 3, 32)), Enciphered(id + 2, Blob(1, 1, 24))})},
        {"first of two equal ids whole", true, Archive({Enciphered(id, Blob(2, 2, 32)), Enciphered(id, Blob(3, 3, 32))})},
        {"blob shorter than its header", true, Archive({Enciphered(id, Bytes(20, 7))})},
        {"pixel data one byte short", true, Archive({Enciphered(id, Blob(3, 2, 32, -1))})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The file is removed before every case, so "missing" really has no archive and no case
        // sees the previous case's bytes.
        Remove();
        if (c.present)
            Write(c.archive);
        const std::vector<Image> read = LoadAll(probes);
        // The prefetch is built after the baseline loads, against the same damaged file, so only
        // its presence differs between the two LoadAll calls.
        CCArchivePrefetch prefetch(folder, archiveName, 0, &CountingDecipher);
        EXPECT_EQ(LoadAll(probes), read);
    }
}

TEST_F(ArchivePrefetch, APrefetchOfAnotherFileIndexOrHookIsNotTaken)
{
    Write(Archive(PageLikeEntries()));
    const std::vector<u32> ids = {128, 131};
    const std::vector<Image> read = LoadAll(ids);
    struct Case
    {
        const char* name;
        std::string file;
        u32 archiveIndex;
        ResourceDataHook hook;
    };
    const Case cases[] = {
        {"another file", archiveName + ".copy", 0, &CountingDecipher},
        {"another archive index", archiveName, 1, &CountingDecipher},
        {"another hook", archiveName, 0, &OtherDecipher},
        {"no hook", archiveName, 0, nullptr},
    };
    // Each case differs from the loads in exactly one of file name, archive index or hook, or it
    // has no hook.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCArchivePrefetch prefetch(folder, c.file, c.archiveIndex, c.hook);
        // The counter is reset after the prefetch is built, but the prefetch may still be
        // deciphering. That is why the check below is a lower bound.
        hookCalls = 0;
        EXPECT_EQ(LoadAll(ids), read);
        // The loading read and deciphered both for itself (the prefetch may count one more).
        EXPECT_GE(hookCalls.load(), ids.size());
    }
}

// The first prefetch is destroyed without any load asking for its blobs, and the second is built
// with an empty folder name. After both are gone, the final loads must decipher both ids
// themselves: exactly 2 calls.
TEST_F(ArchivePrefetch, AnUnaskedPrefetchEndsWithItsOwnerAndTheLoadingReadsAsBefore)
{
    Write(Archive(PageLikeEntries()));
    const std::vector<Image> read = LoadAll({131, 130});
    {
        CCArchivePrefetch unasked(folder, archiveName, 0, &CountingDecipher);
    }
    {
        CCArchivePrefetch noFolder("", archiveName, 0, &CountingDecipher);
        EXPECT_EQ(LoadAll({131, 130}), read);
    }
    hookCalls = 0;
    EXPECT_EQ(LoadAll({131, 130}), read);
    EXPECT_EQ(hookCalls.load(), 2u);
}

TEST_F(ArchivePrefetch, ABlobLeftOutIsNotReadAheadAndTheLoadingReadsItItself)
{
    Write(Archive(PageLikeEntries()));
    const std::vector<u32> ids = {128, 129, 132, 130, 131};
    const std::vector<Image> read = LoadAll(ids);

    hookCalls = 0;
    // The last argument lists ids the prefetch must leave out. Only 128, 129 and 132 are read
    // ahead.
    CCArchivePrefetch prefetch(folder, archiveName, 0, &CountingDecipher, {130, 131});
    // 132 is the archive's last blob: once it is handed over, the reading has passed the others.
    EXPECT_EQ(LoadAll({128, 129, 132}), std::vector<Image>(read.begin(), read.begin() + 3));
    // 3 blobs deciphered by the prefetch and taken by these loads, and none deciphered again.
    EXPECT_EQ(hookCalls.load(), 3u);
    EXPECT_EQ(LoadAll({130, 131}), std::vector<Image>(read.begin() + 3, read.end()));
    // 130 and 131 were never read ahead, so the loads decipher them: 3 + 2 = 5.
    EXPECT_EQ(hookCalls.load(), 5u);
}
