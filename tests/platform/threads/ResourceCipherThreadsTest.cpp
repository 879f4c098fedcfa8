/*
 * Deciphers several large blobs at once: each one is handled on its own caller thread, which asks
 * DecipherResourceDataOn for kMaxDecipherThreads helpers. The test then checks that every blob
 * comes back to its plain bytes. EncipheredBlob keeps both the plain bytes and the enciphered
 * words, and Deciphered compares them over the blob's byte length, ignoring the padding of the
 * last word.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/ResourceCipher.h"

namespace
{
struct Blob
{
    u32 id;
    std::vector<u8> plain;
    std::vector<u32> words;
};

Blob EncipheredBlob(std::mt19937& rng, u32 id, u32 size)
{
    // The word vector is rounded up to whole words, and the padding it adds stays zero.
    Blob blob{id, std::vector<u8>(size), std::vector<u32>((size + 3) / 4)};
    for (auto& b : blob.plain)
        b = u8(rng());
    std::vector<u8> enciphered = blob.plain;
    EncipherResourceData(0, id, enciphered.data(), enciphered.size());
    std::memcpy(blob.words.data(), enciphered.data(), size);
    return blob;
}

bool Deciphered(const Blob& blob)
{
    return std::memcmp(blob.words.data(), blob.plain.data(), blob.plain.size()) == 0;
}
} // namespace

// A blob is split over helper threads while other threads do the same with theirs,
// as a background reader and the page's own loading may.
TEST(ResourceCipherThreads, BlobsSplitOverThreadsByConcurrentCallersAllDecipher)
{
    std::mt19937 rng(41);
    const u32 sizes[] = {kMaxDecipherThreads * kDecipherBytesPerThread + 13, 3 * kDecipherBytesPerThread,
                         2 * kDecipherBytesPerThread + 4, 921654};
    std::vector<Blob> blobs;
    // Ids from 200 upward give each blob a different id for its key.
    for (u32 i = 0; i < std::size(sizes); ++i)
        blobs.push_back(EncipheredBlob(rng, 200 + i, sizes[i]));
    {
        std::vector<std::thread> callers;
        for (Blob& blob : blobs)
            callers.emplace_back([&blob] {
                DecipherResourceDataOn(kMaxDecipherThreads, 0, blob.id, blob.words.data(), u32(blob.plain.size()));
            });
        for (std::thread& caller : callers)
            caller.join();
    }
    for (const Blob& blob : blobs)
        EXPECT_TRUE(Deciphered(blob)) << blob.plain.size() << " bytes";
}
