#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCTypes.h"

// Reads and deciphers every blob of one image archive on a thread of its own, so that
// the reading overlaps the rest of the application's start-up. While it lives, the
// bitmap loading asks it first; each blob is handed over once, as soon as it is ready,
// and whatever was not asked for is freed with it. One prefetch at a time serves the
// loading.
class CCArchivePrefetch
{
public:
    // The archive index and hook are the ones the loading applies to this file. The
    // blobs of leftOut are not read ahead: asked for, they are left to the loading.
    CCArchivePrefetch(const std::string& resourceFolder, const std::string& fileName, u32 archiveIndex,
                      ResourceDataHook hook, std::vector<u32> leftOut = {});
    // Stops the reading after the blob in hand.
    ~CCArchivePrefetch();
    CCArchivePrefetch(const CCArchivePrefetch&) = delete;
    CCArchivePrefetch& operator=(const CCArchivePrefetch&) = delete;

    // Hands over the blob of id as the loading would have read and deciphered it, once
    // it is ready; null when the path, archive index or hook is not the prefetched one,
    // or the blob is not there (damaged, missing, or handed over before). A blob the
    // reading has not come to yet is left to the caller, who reads it sooner itself.
    std::unique_ptr<u8[]> Take(const std::string& path, u32 archiveIndex, u32 id, ResourceDataHook hook,
                               u64* size);

private:
    enum class BlobState
    {
        waiting,
        reading,
        ready,
        gone,
    };

    struct Blob
    {
        u32 entry = 0;
        BlobState state = BlobState::waiting;
        std::unique_ptr<u8[]> bytes;
        u64 size = 0;
    };

    void ReadAll();
    void ReadBlobs();

    const std::string path;
    const u32 archiveIndex;
    const ResourceDataHook hook;
    const std::vector<u32> leftOut;
    std::mutex lock;
    std::condition_variable changed;
    // The first entry of every id; set, under the lock, once the index has been read.
    std::unordered_map<u32, Blob> blobs;
    bool indexKnown = false;
    bool readingEnded = false;
    bool ending = false;
    std::thread reader;
};

// The serving prefetch's Take; null when there is none.
std::unique_ptr<u8[]> CCTakePrefetchedBlob(const std::string& path, u32 archiveIndex, u32 id, ResourceDataHook hook,
                                           u64* size);
