/*
 * Reads an image archive whose entry count and whole index are loaded into memory when it is
 * constructed. Lookups by id scan that in-memory index, and ReadBlob reads a single entry's bytes
 * from the file on demand with pread. A file that cannot be opened or read leaves a count of 0, so
 * every lookup finds nothing.
 */
#include "toolkit/draw/CCImageArchiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "toolkit/core/CCPrefault.h"

namespace
{
// Limits the index allocation to 4095 x 16 = 65520 bytes, however large the count read from the
// file.
constexpr u32 kMaxEntries = 4095;
constexpr u64 kEntryBytes = 16;
// Far above any image of the page (the largest is 1.2 MB); a bigger entry is damage.
constexpr u64 kMaxBlobSize = 64u << 20;

// Big-endian: the bytes 00 00 01 02 give 258.
u32 BE32(const u8* p) { return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | u32(p[3]); }
u64 BE64(const u8* p) { return u64(BE32(p)) << 32 | BE32(p + 4); }
} // namespace

CCImageArchiveFile::CCImageArchiveFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (fd < 0)
        return;
    struct stat st = {};
    // A failed fstat or an empty file gives a fileSize of 0, and then every ReadBlob returns null.
    fileSize = fstat(fd, &st) == 0 && st.st_size > 0 ? u64(st.st_size) : 0;
    u8 countBytes[4];
    if (!ReadAt(0, countBytes, 4))
        return;
    const u32 entries = BE32(countBytes);
    if (entries == 0 || entries > kMaxEntries)
        return;
    index.reset(new u8[kEntryBytes * entries]);
    // count is set only after the whole index has been read, so a short file keeps EntryCount at
    // 0.
    if (ReadAt(4, index.get(), kEntryBytes * entries))
        count = entries;
}

CCImageArchiveFile::~CCImageArchiveFile()
{
    if (fd >= 0)
        close(fd);
}

u32 CCImageArchiveFile::EntryId(u32 entry) const { return BE32(index.get() + kEntryBytes * entry); }

u32 CCImageArchiveFile::FindEntry(u32 id) const
{
    u32 entry = 0;
    // A linear scan, so with duplicate ids the lowest entry wins.
    while (entry < count && EntryId(entry) != id)
        ++entry;
    return entry;
}

std::unique_ptr<u8[]> CCImageArchiveFile::ReadBlob(u32 entry, u64* size) const
{
    const u8* fields = index.get() + kEntryBytes * entry;
    // Each entry holds the id in bytes 0-3, a 32-bit offset in bytes 4-7 and a 64-bit size in
    // bytes 8-15.
    const u64 offset = BE32(fields + 4);
    const u64 bytes = BE64(fields + 8);
    // offset is tested against fileSize first so that the subtraction cannot wrap; with fileSize
    // 1000, offset 900 and bytes 200, 200 > 100 rejects the entry.
    if (bytes == 0 || bytes > kMaxBlobSize || offset > fileSize || bytes > fileSize - offset)
        return nullptr;
    // nothrow makes a failed allocation return null instead of throwing.
    std::unique_ptr<u8[]> blob(new (std::nothrow) u8[bytes]);
    if (blob)
        CCPrefaultForWriting(blob.get(), bytes);
    if (!blob || !ReadAt(offset, blob.get(), bytes))
        return nullptr;
    *size = bytes;
    return blob;
}

// A read that does not deliver every byte counts as an error.
bool CCImageArchiveFile::ReadAt(u64 offset, u8* buffer, u64 bytes) const
{
    if (fd < 0)
        return false;
    while (bytes > 0)
    {
        const ssize_t n = pread(fd, buffer, bytes, off_t(offset));
        // An interrupted read is retried; 0 bytes read, meaning the end of the file, fails.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        offset += u64(n);
        bytes -= u64(n);
    }
    return true;
}
