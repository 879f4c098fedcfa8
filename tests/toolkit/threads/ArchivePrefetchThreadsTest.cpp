#include <gtest/gtest.h>

#include <string>
#include <thread>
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

const std::vector<u32> kIds = {128, 129, 130, 131};

Entry Enciphered(u32 id, Bytes blob)
{
    EncipherResourceData(0, id, blob.data(), blob.size());
    return {id, std::move(blob)};
}

Bytes Pixels(u32 id)
{
    CCBitmap bitmap(nullptr, id, 0);
    return bitmap.valid ? Bytes(bitmap.pixels.get(), bitmap.pixels.get() + bitmap.BufferBytes()) : Bytes();
}

class ArchivePrefetchThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archive.Write(Archive({Enciphered(128, Blob(3, 2, 24)), Enciphered(129, Blob(300, 200, 24)),
                               Enciphered(130, Blob(640, 480, 32)), Enciphered(131, Blob(40, 30, 32))}));
        for (u32 id : kIds)
            read.push_back(Pixels(id));
    }

    ArchiveFolder archive{&DecipherResourceData};
    const std::string& folder = archive.folder;
    const std::string& archiveName = archive.archiveName;
    std::vector<Bytes> read;
};
} // namespace

// Loads from two threads while the prefetch is still reading: both wait for it, and
// whichever takes a blob or reads it again gets the same image.
TEST_F(ArchivePrefetchThreads, LoadsFromTwoThreadsDuringTheReadingGetTheImagesOfTheFile)
{
    CCArchivePrefetch prefetch(folder, archiveName, 0, &DecipherResourceData);
    std::vector<Bytes> fromOther(kIds.size()), fromMain(kIds.size());
    std::thread other([&] {
        for (size_t i = 0; i < kIds.size(); ++i)
            fromOther[i] = Pixels(kIds[i]);
    });
    for (size_t i = kIds.size(); i-- > 0;)
        fromMain[i] = Pixels(kIds[i]);
    other.join();
    for (size_t i = 0; i < kIds.size(); ++i)
    {
        ASSERT_FALSE(read[i].empty());
        EXPECT_EQ(fromOther[i], read[i]) << kIds[i];
        EXPECT_EQ(fromMain[i], read[i]) << kIds[i];
    }
}

// An editor that quits before its page is built ends the prefetch in the middle of its reading.
TEST_F(ArchivePrefetchThreads, APrefetchEndedDuringItsReadingLeavesTheLoadingAsBefore)
{
    {
        CCArchivePrefetch prefetch(folder, archiveName, 0, &DecipherResourceData);
    }
    for (size_t i = 0; i < kIds.size(); ++i)
        EXPECT_EQ(Pixels(kIds[i]), read[i]) << kIds[i];
}
