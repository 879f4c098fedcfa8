#include "toolkit/draw/CCArchivePrefetch.h"

#include <sys/stat.h>

#include <new>
#include <system_error>
#include <unordered_set>

#include "toolkit/draw/CCImageArchiveFile.h"

namespace
{
std::mutex servingLock;
CCArchivePrefetch* serving = nullptr;

bool IsRegularFile(const std::string& path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

CCArchivePrefetch::CCArchivePrefetch(const std::string& resourceFolder, const std::string& fileName,
                                     u32 archiveIndex, ResourceDataHook hook)
    : path(resourceFolder + "/" + fileName), archiveIndex(archiveIndex), hook(hook)
{
    // Without a folder the loading reads nothing; without a thread it reads as usual.
    if (!resourceFolder.empty())
    {
        try
        {
            reader = std::thread([this] { ReadAll(); });
        }
        catch (const std::system_error&)
        {
        }
    }
    std::lock_guard<std::mutex> guard(servingLock);
    if (serving == nullptr)
        serving = this;
}

CCArchivePrefetch::~CCArchivePrefetch()
{
    {
        std::lock_guard<std::mutex> guard(servingLock);
        if (serving == this)
            serving = nullptr;
    }
    WaitForReading();
}

std::unique_ptr<u8[]> CCArchivePrefetch::Take(const std::string& blobPath, u32 blobArchiveIndex, u32 id,
                                              ResourceDataHook blobHook, u64* size)
{
    if (blobPath != path || blobArchiveIndex != archiveIndex || blobHook != hook)
        return nullptr;
    WaitForReading();
    std::lock_guard<std::mutex> guard(lock);
    const auto found = blobs.find(id);
    if (found == blobs.end())
        return nullptr;
    std::unique_ptr<u8[]> bytes = std::move(found->second.bytes);
    *size = found->second.size;
    blobs.erase(found);
    return bytes;
}

// The same checks as the loading's own read, blob by blob: a blob it would not
// deliver is left out, and the loading then finds that out for itself.
void CCArchivePrefetch::ReadAll()
{
    if (!IsRegularFile(path))
        return;
    try
    {
        const CCImageArchiveFile archive(path);
        std::unordered_set<u32> seen;
        for (u32 entry = 0; entry < archive.EntryCount(); ++entry)
        {
            // The loading takes the first entry of an id, whatever comes after it.
            const u32 id = archive.EntryId(entry);
            if (!seen.insert(id).second)
                continue;
            Blob blob;
            blob.bytes = archive.ReadBlob(entry, &blob.size);
            if (!blob.bytes)
                continue;
            if (hook)
                hook(archiveIndex, id, reinterpret_cast<u32*>(blob.bytes.get()), u32(blob.size));
            blobs.emplace(id, std::move(blob));
        }
    }
    catch (const std::bad_alloc&)
    {
    }
}

void CCArchivePrefetch::WaitForReading()
{
    std::lock_guard<std::mutex> guard(lock);
    if (reader.joinable())
        reader.join();
}

std::unique_ptr<u8[]> CCTakePrefetchedBlob(const std::string& path, u32 archiveIndex, u32 id, ResourceDataHook hook,
                                           u64* size)
{
    std::lock_guard<std::mutex> guard(servingLock);
    return serving != nullptr ? serving->Take(path, archiveIndex, id, hook, size) : nullptr;
}
