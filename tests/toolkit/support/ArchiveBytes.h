#pragma once

#include <vector>

#include "toolkit/core/CCTypes.h"

// Image archives as bytes, damaged on request, for the tests that read them.
namespace ArchiveBytes
{
using Bytes = std::vector<u8>;

inline void PutBE(Bytes& b, size_t at, u64 v, int n)
{
    if (b.size() < at + size_t(n))
        b.resize(at + size_t(n));
    for (int i = 0; i < n; ++i)
        b[at + size_t(i)] = u8(v >> (8 * (n - 1 - i)));
}

// A plain (not enciphered) blob with the big-endian bitmap header.
inline Bytes Blob(u32 w, u32 h, u16 bits, i64 dataDelta = 0, u32 pixelOffset = 54)
{
    const u64 row = bits == 32 ? 4ull * w : (3ull * w + 3) / 4 * 4;
    Bytes b(pixelOffset, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutBE(b, 10, pixelOffset, 4);
    PutBE(b, 18, w, 4);
    PutBE(b, 22, h, 4);
    PutBE(b, 28, bits, 2);
    const i64 dataSize = i64(row * h) + dataDelta;
    for (i64 i = 0; i < dataSize; ++i)
        b.push_back(u8(i * 7 + 1));
    return b;
}

struct Entry
{
    u32 id;
    Bytes blob;
    i64 sizeOverride = -1;   // index size field instead of the blob's length
    i64 offsetOverride = -1; // index offset field instead of where the blob lies
};

inline Bytes Archive(const std::vector<Entry>& entries, i64 countOverride = -1)
{
    Bytes out;
    PutBE(out, 0, countOverride >= 0 ? u64(countOverride) : entries.size(), 4);
    out.resize(4 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& e = entries[i];
        PutBE(out, 4 + 16 * i, e.id, 4);
        PutBE(out, 8 + 16 * i, e.offsetOverride >= 0 ? u64(e.offsetOverride) : out.size(), 4);
        PutBE(out, 12 + 16 * i, e.sizeOverride >= 0 ? u64(e.sizeOverride) : e.blob.size(), 8);
        out.insert(out.end(), e.blob.begin(), e.blob.end());
    }
    return out;
}

inline std::vector<Entry> Filler(u32 count, u32 firstId)
{
    std::vector<Entry> entries;
    for (u32 i = 0; i < count; ++i)
        entries.push_back({firstId + i, Bytes(1, 0)});
    return entries;
}

} // namespace ArchiveBytes
