#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCTypes.h"

// Reads and deciphers every blob of one image archive on a thread of its own, so that
// the reading overlaps the rest of the application's start-up. While it lives, the
// bitmap loading asks it first; each blob is handed over once, and whatever was not
// asked for is freed with it. One prefetch at a time serves the loading.
class CCArchivePrefetch
{
public:
    // The archive index and hook are the ones the loading applies to this file.
    CCArchivePrefetch(const std::string& resourceFolder, const std::string& fileName, u32 archiveIndex,
                      ResourceDataHook hook);
    ~CCArchivePrefetch();
    CCArchivePrefetch(const CCArchivePrefetch&) = delete;
    CCArchivePrefetch& operator=(const CCArchivePrefetch&) = delete;

    // Waits for the reading to end, then hands over the blob of id as the loading would
    // have read and deciphered it; null when the path, archive index or hook is not the
    // prefetched one, or the blob is not there (damaged, missing, or handed over before).
    std::unique_ptr<u8[]> Take(const std::string& path, u32 archiveIndex, u32 id, ResourceDataHook hook,
                               u64* size);

private:
    struct Blob
    {
        std::unique_ptr<u8[]> bytes;
        u64 size = 0;
    };

    void ReadAll();
    void WaitForReading();

    const std::string path;
    const u32 archiveIndex;
    const ResourceDataHook hook;
    // Filled by the reading thread alone; read only once it has been joined.
    std::unordered_map<u32, Blob> blobs;
    std::mutex lock;
    std::thread reader;
};

// The serving prefetch's Take; null when there is none.
std::unique_ptr<u8[]> CCTakePrefetchedBlob(const std::string& path, u32 archiveIndex, u32 id, ResourceDataHook hook,
                                           u64* size);
