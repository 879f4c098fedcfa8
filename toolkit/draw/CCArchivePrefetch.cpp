/*
 * A reader thread first publishes the archive's index, then reads the blobs in file order. Each
 * blob moves from waiting through reading to ready or gone, under one mutex and one condition
 * variable. Take waits for the index, then either claims a blob the reader has not reached,
 * leaving that read to the caller, or waits for the blob being read. The first live prefetch
 * registers in a global serving slot. The destructor unregisters it, sets ending and joins the
 * thread.
 */
#include "toolkit/draw/CCArchivePrefetch.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "toolkit/draw/CCImageArchiveFile.h"

namespace
{
// CCTakePrefetchedBlob holds this lock through the whole Take, so the destructor's unregistering
// waits until any Take in progress has returned.
std::mutex servingLock;
CCArchivePrefetch* serving = nullptr;

bool IsRegularFile(const std::string& path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

CCArchivePrefetch::CCArchivePrefetch(const std::string& resourceFolder, const std::string& fileName,
                                     u32 archiveIndex, ResourceDataHook hook, std::vector<u32> leftOut)
    : path(resourceFolder + "/" + fileName), archiveIndex(archiveIndex), hook(hook), leftOut(std::move(leftOut))
{
    // Without a folder the loading reads nothing; without a thread it reads as usual.
    if (!resourceFolder.empty())
    {
        try
        {
            // std::thread throws std::system_error when no thread can be started; reader then
            // stays unjoinable.
            reader = std::thread([this] { ReadAll(); });
        }
        catch (const std::system_error&)
        {
        }
    }
    // With no reader, Take's waits return at once, find an empty map and hand back null.
    if (!reader.joinable())
        readingEnded = true;
    std::lock_guard<std::mutex> guard(servingLock);
    // Only the first prefetch registers; a second one alive at the same time never serves.
    if (serving == nullptr)
        serving = this;
}

// Unregistering first keeps new Takes away. Then ending stops the loop at the next blob boundary,
// and the join waits for the blob in hand.
CCArchivePrefetch::~CCArchivePrefetch()
{
    {
        std::lock_guard<std::mutex> guard(servingLock);
        if (serving == this)
            serving = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    if (reader.joinable())
        reader.join();
}

std::unique_ptr<u8[]> CCArchivePrefetch::Take(const std::string& blobPath, u32 blobArchiveIndex, u32 id,
                                              ResourceDataHook blobHook, u64* size)
{
    // These members are const, so they can be compared without the lock.
    if (blobPath != path || blobArchiveIndex != archiveIndex || blobHook != hook)
        return nullptr;
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return indexKnown || readingEnded; });
    const auto found = blobs.find(id);
    // Ids that are absent, left out or unread because the file was missing all give null.
    if (found == blobs.end())
        return nullptr;
    Blob& blob = found->second;
    if (blob.state == BlobState::waiting)
    {
        // Marking it gone makes the reader skip it, so the caller's own read is never duplicated.
        blob.state = BlobState::gone;
        return nullptr;
    }
    // The reference stays valid: the map never gains or loses entries after it is published.
    // readingEnded releases the wait if reading stopped on an exception.
    changed.wait(guard, [this, &blob] { return blob.state != BlobState::reading || readingEnded; });
    // Gone means damaged, already taken, or the reading stopped before this blob.
    if (blob.state != BlobState::ready)
        return nullptr;
    blob.state = BlobState::gone;
    *size = blob.size;
    return std::move(blob.bytes);
}

// Whatever ends the reading, a caller waiting for it is let go and reads for itself.
void CCArchivePrefetch::ReadAll()
{
    // Whatever threw, the blobs already finished stay ready for Take.
    try
    {
        ReadBlobs();
    }
    catch (const std::exception&)
    {
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        readingEnded = true;
    }
    changed.notify_all();
}

// The same checks as the loading's own read, blob by blob: a blob it would not
// deliver is left out, and the loading then finds that out for itself.
void CCArchivePrefetch::ReadBlobs()
{
    // A missing file publishes no index; Take then waits only for readingEnded.
    if (!IsRegularFile(path))
        return;
    const CCImageArchiveFile archive(path);
    std::unordered_map<u32, Blob> index;
    std::vector<u32> order;
    for (u32 entry = 0; entry < archive.EntryCount(); ++entry)
    {
        // The loading takes the first entry of an id, whatever comes after it.
        const u32 id = archive.EntryId(entry);
        if (std::find(leftOut.begin(), leftOut.end(), id) != leftOut.end())
            continue;
        // Example: entries with ids 5, 7, 5 give {5: entry 0, 7: entry 1} and the order [5, 7].
        const auto [placed, isFirst] = index.try_emplace(id);
        if (!isFirst)
            continue;
        placed->second.entry = entry;
        order.push_back(placed->first);
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // Published before any blob is read, so a Take can stop waiting as soon as the index
        // exists.
        blobs = std::move(index);
        indexKnown = true;
    }
    changed.notify_all();

    for (const u32 id : order)
    {
        Blob* blob = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The stop request is seen only between blobs.
            if (ending)
                return;
            // Always found, since order holds exactly the map's keys.
            blob = &blobs.find(id)->second;
            // Take may already have marked it gone, leaving it to the caller.
            if (blob->state != BlobState::waiting)
                continue;
            blob->state = BlobState::reading;
        }
        u64 size = 0;
        // Read and hook run outside the lock, so Takes of other ids are not held up.
        std::unique_ptr<u8[]> bytes = archive.ReadBlob(blob->entry, &size);
        if (bytes && hook)
            hook(archiveIndex, id, reinterpret_cast<u32*>(bytes.get()), u32(size));
        {
            std::lock_guard<std::mutex> guard(lock);
            // A failed read becomes gone; Take then returns null and the caller reads the blob
            // itself.
            blob->state = bytes ? BlobState::ready : BlobState::gone;
            blob->bytes = std::move(bytes);
            blob->size = size;
        }
        changed.notify_all();
    }
}

std::unique_ptr<u8[]> CCTakePrefetchedBlob(const std::string& path, u32 archiveIndex, u32 id, ResourceDataHook hook,
                                           u64* size)
{
    std::lock_guard<std::mutex> guard(servingLock);
    return serving != nullptr ? serving->Take(path, archiveIndex, id, hook, size) : nullptr;
}
