/*
 * Provides a 16-round Feistel cipher on 64-bit blocks, keyed per resource from
 * ResourceCipherMaterial's tables, and applies it in CBC mode with a zero starting chain.
 * Encipherment runs serially. Decipherment splits the blocks into ranges; threads decipher these
 * in place, and each range is seeded with the cipher block just before it. Bytes past the last
 * multiple of eight are never touched.
 */
#include "platform/ResourceCipher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ResourceCipherMaterial.h"

namespace
{
// Takes x's four bytes, highest first, as indexes into the four s tables: the first two words are
// added, XORed with the third, then the fourth is added, all modulo 2^32.
u32 F(const ResourceCipherState& st, u32 x)
{
    return ((st.s[0][x >> 24] + st.s[1][(x >> 16) & 255]) ^ st.s[2][(x >> 8) & 255]) + st.s[3][x & 255];
}

// Blocks are read and written as two little-endian words whatever the host order.
u32 LoadLE(const u8* b) { return u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24; }

void StoreLE(u8* b, u32 v)
{
    b[0] = u8(v);
    b[1] = u8(v >> 8);
    b[2] = u8(v >> 16);
    b[3] = u8(v >> 24);
}

// CBC decryption needs only the cipher text, so blocks are independent: deciphering several
// round by round keeps the table loads of one block from waiting on the others.
constexpr u32 kInterleaved = 8;

// Does the work of DecipherRange's tail loop for eight consecutive blocks. Each round is split
// into two passes over all eight, so no block waits on another. On return the chain holds the
// group's last cipher block.
void DecipherInterleaved(const ResourceCipherState& st, u8* bytes, u32& chainL, u32& chainR)
{
    u32 cipherL[kInterleaved], cipherR[kInterleaved], l[kInterleaved], r[kInterleaved];
    for (u32 k = 0; k < kInterleaved; ++k)
    {
        cipherL[k] = l[k] = LoadLE(bytes + 8 * k);
        cipherR[k] = r[k] = LoadLE(bytes + 8 * k + 4);
    }
    for (int i = 17; i > 1; i -= 2)
    {
        for (u32 k = 0; k < kInterleaved; ++k)
        {
            l[k] ^= st.p[i];
            r[k] ^= F(st, l[k]) ^ st.p[i - 1];
        }
        for (u32 k = 0; k < kInterleaved; ++k)
            l[k] ^= F(st, r[k]);
    }
    for (u32 k = 0; k < kInterleaved; ++k)
    {
        // The cipher halves were saved before bytes is overwritten: block k is chained to block
        // k-1's cipher text, or to the incoming chain for the first block.
        const u32 previousL = k == 0 ? chainL : cipherL[k - 1];
        const u32 previousR = k == 0 ? chainR : cipherR[k - 1];
        // The halves swap and take p[0] and p[1], as in ResourceDecipherBlock's last step.
        StoreLE(bytes + 8 * k, (r[k] ^ st.p[0]) ^ previousL);
        StoreLE(bytes + 8 * k + 4, (l[k] ^ st.p[1]) ^ previousR);
    }
    chainL = cipherL[kInterleaved - 1];
    chainR = cipherR[kInterleaved - 1];
}

// Deciphers count blocks in place, chaining from the cipher block that came before them.
void DecipherRange(const ResourceCipherState& st, u8* bytes, u32 count, u32 chainL, u32 chainR)
{
    u32 b = 0;
    // Example: count 19 runs two groups of eight, then three single blocks.
    for (; b + kInterleaved <= count; b += kInterleaved, bytes += 8 * kInterleaved)
        DecipherInterleaved(st, bytes, chainL, chainR);
    for (; b < count; ++b, bytes += 8)
    {
        const u32 cipherL = LoadLE(bytes), cipherR = LoadLE(bytes + 4);
        u32 l = cipherL, r = cipherR;
        ResourceDecipherBlock(st, &l, &r);
        StoreLE(bytes, l ^ chainL);
        StoreLE(bytes + 4, r ^ chainR);
        // The cipher text, saved before the store, chains the next block.
        chainL = cipherL;
        chainR = cipherR;
    }
}

// Joins every thread it started, however the scope is left.
class JoiningThreads
{
public:
    explicit JoiningThreads(u32 capacity) { threads.reserve(capacity); }
    ~JoiningThreads()
    {
        // Every stored thread was started and so is joinable. Joining here keeps the caller's
        // locals, which the threads reference, alive until every range is done.
        for (std::thread& thread : threads)
            thread.join();
    }
    JoiningThreads(const JoiningThreads&) = delete;
    JoiningThreads& operator=(const JoiningThreads&) = delete;

    // False when the system has no thread to give; the caller then does the work itself.
    template <class Work>
    bool Start(Work work)
    {
        // std::thread throws std::system_error when no thread can be created.
        try
        {
            threads.emplace_back(std::move(work));
            return true;
        }
        catch (const std::system_error&)
        {
            return false;
        }
    }

private:
    std::vector<std::thread> threads;
};

std::unique_ptr<ResourceCipherState> StateForBlob(u32 archiveIndex, u32 resourceId)
{
    u8 key[16];
    ResourceCipherBlobKey(archiveIndex, resourceId, key);
    // One state serves every range; threads only read it.
    auto state = std::make_unique<ResourceCipherState>();
    ResourceCipherSetKey(*state, key);
    return state;
}
} // namespace

void ResourceCipherBlock(const ResourceCipherState& st, u32* left, u32* right)
{
    u32 l = *left, r = *right;
    // Each pass is two half-rounds, so eight passes make 16 rounds with p[0] to p[15]. p[16] and
    // p[17] finish the swapped output, and deciphering uses the words in reverse.
    for (int i = 0; i < 16; i += 2)
    {
        l ^= st.p[i];
        r ^= F(st, l);
        r ^= st.p[i + 1];
        l ^= F(st, r);
    }
    *left = r ^ st.p[17];
    *right = l ^ st.p[16];
}

void ResourceDecipherBlock(const ResourceCipherState& st, u32* left, u32* right)
{
    u32 l = *left, r = *right;
    for (int i = 17; i > 1; i -= 2)
    {
        l ^= st.p[i];
        r ^= F(st, l);
        r ^= st.p[i - 1];
        l ^= F(st, r);
    }
    *left = r ^ st.p[0];
    *right = l ^ st.p[1];
}

void ResourceCipherSetKey(ResourceCipherState& st, const u8 key[16])
{
    // The s tables start from the initial tables. Each p word is the initial word XORed with four
    // key bytes taken cyclically: 18 words use 72 bytes, so the key repeats 4.5 times. Enciphering
    // a zero block, with each output fed back in, then refills p in pairs and then every s table:
    // 521 encipherments, each using the state as updated so far.
    std::memcpy(st.s, kResourceCipherInitialS, sizeof st.s);
    int k = 0;
    for (int i = 0; i < 18; ++i)
    {
        u32 word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | key[k++ % 16];
        st.p[i] = kResourceCipherInitialP[i] ^ word;
    }
    u32 l = 0, r = 0;
    for (int i = 0; i < 18; i += 2)
    {
        ResourceCipherBlock(st, &l, &r);
        st.p[i] = l;
        st.p[i + 1] = r;
    }
    for (auto& box : st.s)
        for (int i = 0; i < 256; i += 2)
        {
            ResourceCipherBlock(st, &l, &r);
            box[i] = l;
            box[i + 1] = r;
        }
}

void ResourceCipherBlobKey(u32 archiveIndex, u32 resourceId, u8 key[16])
{
    // Archive 0 uses the base key and any other index the other key. Each byte is XORed with the
    // byte of resourceId that the pattern selects.
    const u8* block = archiveIndex == 0 ? kResourceCipherBaseKey : kResourceCipherOtherKey;
    for (int i = 0; i < 16; ++i)
        key[i] = block[i] ^ u8(resourceId >> (8 * kResourceCipherKeyPattern[i]));
}

u32 ResourceDecipherThreads(u32 size)
{
    // hardware_concurrency may report 0, and the clamp turns that into 1. A size under
    // kDecipherBytesPerThread gets a single thread.
    const u32 cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxDecipherThreads);
    return std::clamp(size / kDecipherBytesPerThread, 1u, cores);
}

u32 DecipherResourceDataOn(u32 threads, u32 archiveIndex, u32 resourceId, u32* data, u32 size)
{
    const u32 blocks = size / 8;
    // Fewer than eight bytes returns 0 without building a key.
    if (blocks == 0)
        return 0;
    const auto state = StateForBlob(archiveIndex, resourceId);
    u8* bytes = reinterpret_cast<u8*>(data);
    // ranges never exceeds blocks or kMaxDecipherThreads, so the arrays below fit.
    const u32 ranges = std::clamp(threads, 1u, std::min(blocks, kMaxDecipherThreads));
    // Whole interleaved groups per range, so only the last range has a short tail.
    const u32 perRange = (blocks + ranges - 1) / ranges + kInterleaved - 1;
    const u32 rangeBlocks = perRange - perRange % kInterleaved;
    // Each range chains from the cipher block before it, which the range before
    // overwrites: every chaining value is read before any range starts.
    u32 first[kMaxDecipherThreads], chainL[kMaxDecipherThreads], chainR[kMaxDecipherThreads];
    u32 used = 0;
    for (u32 b = 0; b < blocks; b += rangeBlocks, ++used)
    {
        first[used] = b;
        // Widened to 64 bits before the multiply so offsets near 4 GiB do not wrap.
        chainL[used] = b == 0 ? 0 : LoadLE(bytes + 8 * u64(b) - 8);
        chainR[used] = b == 0 ? 0 : LoadLE(bytes + 8 * u64(b) - 4);
    }
    auto decipherRange = [&](u32 k) {
        const u32 count = std::min(rangeBlocks, blocks - first[k]);
        DecipherRange(*state, bytes + 8 * u64(first[k]), count, chainL[k], chainR[k]);
    };
    {
        // Range 0 runs on the calling thread. The inner scope joins every helper before the final
        // word is read.
        JoiningThreads helpers(used - 1);
        for (u32 k = 1; k < used; ++k)
            if (!helpers.Start([&decipherRange, k] { decipherRange(k); }))
                decipherRange(k);
        decipherRange(0);
    }
    // Returns the little-endian word in the last four bytes, read after decipherment.
    return LoadLE(bytes + 8 * u64(blocks) - 4);
}

u32 DecipherResourceData(u32 archiveIndex, u32 resourceId, u32* data, u32 size)
{
    return DecipherResourceDataOn(ResourceDecipherThreads(size), archiveIndex, resourceId, data, size);
}

void EncipherResourceData(u32 archiveIndex, u32 resourceId, u8* bytes, u64 size)
{
    const auto state = StateForBlob(archiveIndex, resourceId);
    u32 chainL = 0, chainR = 0;
    // Each plain block is XORed with the previous cipher block before enciphering, so every block
    // waits on the one before it.
    for (u64 b = 0; b < size / 8; ++b, bytes += 8)
    {
        u32 l = LoadLE(bytes) ^ chainL, r = LoadLE(bytes + 4) ^ chainR;
        ResourceCipherBlock(*state, &l, &r);
        StoreLE(bytes, l);
        StoreLE(bytes + 4, r);
        chainL = l;
        chainR = r;
    }
}
