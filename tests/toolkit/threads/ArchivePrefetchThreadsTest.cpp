#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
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

// The hook of a reading that stops at one blob until it is let go; every other blob,
// and every blob while nothing is held, is deciphered at once.
struct Holding
{
    std::mutex lock;
    std::condition_variable released;
    u32 heldId = 0;
    std::atomic<u32> calls{0};
} holding;

u32 HoldingDecipher(u32 archiveIndex, u32 id, u32* data, u32 size)
{
    ++holding.calls;
    {
        std::unique_lock<std::mutex> guard(holding.lock);
        holding.released.wait(guard, [id] { return holding.heldId != id; });
    }
    return DecipherResourceData(archiveIndex, id, data, size);
}

// A prefetch through HoldingDecipher whose reading is held at heldId until Release or
// its end, which lets the reading go on before the prefetch is ended.
class HeldReading
{
public:
    HeldReading(const std::string& folder, const std::string& archiveName, u32 heldId)
    {
        {
            std::lock_guard<std::mutex> guard(holding.lock);
            holding.heldId = heldId;
        }
        prefetch = std::make_unique<CCArchivePrefetch>(folder, archiveName, 0, &HoldingDecipher);
    }
    ~HeldReading()
    {
        Release();
        prefetch.reset();
    }
    HeldReading(const HeldReading&) = delete;
    HeldReading& operator=(const HeldReading&) = delete;

    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(holding.lock);
            holding.heldId = 0;
        }
        holding.released.notify_all();
    }

private:
    std::unique_ptr<CCArchivePrefetch> prefetch;
};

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

// Whether the reading has come to a blob or not, a load waits for no other blob than the
// one it asks for, and every blob is still deciphered only once.
TEST_F(ArchivePrefetchThreads, ALoadWaitsOnlyForTheBlobItAsksFor)
{
    CCSetHook(CCHOOK_RESOURCE_DATA, &HoldingDecipher);
    for (size_t held = 0; held < kIds.size(); ++held)
    {
        SCOPED_TRACE(kIds[held]);
        std::vector<std::future<Bytes>> loads(kIds.size());
        holding.calls = 0;
        HeldReading reading(folder, archiveName, kIds[held]);
        for (size_t i = 0; i < kIds.size(); ++i)
        {
            if (i == held)
                continue;
            loads[i] = std::async(std::launch::async, [id = kIds[i]] { return Pixels(id); });
            ASSERT_EQ(loads[i].wait_for(std::chrono::seconds(20)), std::future_status::ready) << kIds[i];
            EXPECT_EQ(loads[i].get(), read[i]) << kIds[i];
        }
        reading.Release();
        EXPECT_EQ(Pixels(kIds[held]), read[held]);
        EXPECT_EQ(holding.calls.load(), kIds.size());
    }
}
