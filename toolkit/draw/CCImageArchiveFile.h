#pragma once

#include <memory>
#include <string>

#include "toolkit/core/CCTypes.h"

// An image archive opened for reading: a big-endian entry count, an index of 16-byte
// entries (id, offset, 64-bit size), then the blobs. Nothing outside the file is read.
class CCImageArchiveFile
{
public:
    explicit CCImageArchiveFile(const std::string& path);
    ~CCImageArchiveFile();
    CCImageArchiveFile(const CCImageArchiveFile&) = delete;
    CCImageArchiveFile& operator=(const CCImageArchiveFile&) = delete;

    // 0 when the file cannot be opened or its count or index cannot be read.
    u32 EntryCount() const { return count; }
    u32 EntryId(u32 entry) const;
    // The first entry of id, or EntryCount() when there is none.
    u32 FindEntry(u32 id) const;
    // The entry's blob whole, in memory of its own; null when its place or size is
    // damaged, memory is short or the read fails.
    std::unique_ptr<u8[]> ReadBlob(u32 entry, u64* size) const;

private:
    bool ReadAt(u64 offset, u8* buffer, u64 bytes) const;

    int fd = -1;
    u64 fileSize = 0;
    u32 count = 0;
    std::unique_ptr<u8[]> index;
};
