/*
 * Checks the resource cipher in four ways: against fixed table entries, against known-answer block
 * vectors, and against blobs enciphered by the openssl command-line tool, then that deciphering
 * split over any number of threads gives the same bytes and returned value as one thread. Blobs
 * are held as byte vectors, but the decipher calls take u32 words. Words and Bytes copy between
 * the two, zero-padding the last word, and Decipher wraps that round trip. EncipherWithOpenSsl
 * needs openssl with its legacy provider on PATH and returns an empty vector when the command
 * fails, which a size assertion then reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ResourceCipher.h"
#include "platform/ResourceCipherMaterial.h"

namespace
{
std::vector<u32> Words(const std::vector<u8>& bytes)
{
    // The word count is rounded up, so 7 bytes take 2 words. Value-initialisation zeroes the
    // padding bytes that the copy does not reach.
    std::vector<u32> w((bytes.size() + 3) / 4);
    // data() of an empty vector may be null, so the copy is skipped when there are no bytes.
    if (!bytes.empty())
        std::memcpy(w.data(), bytes.data(), bytes.size());
    return w;
}

std::vector<u8> Bytes(const std::vector<u32>& words, size_t size)
{
    // Only the first size bytes are taken back, which drops the padding of the last word.
    std::vector<u8> b(size);
    if (size > 0)
        std::memcpy(b.data(), words.data(), size);
    return b;
}

std::vector<u8> Decipher(u32 archive, u32 id, const std::vector<u8>& in)
{
    auto w = Words(in);
    // The call works in place on the padded words but is given the byte length, so padding is
    // never treated as data.
    DecipherResourceData(archive, id, w.data(), u32(in.size()));
    return Bytes(w, in.size());
}

std::string Hex(const u8* b, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i)
    {
        // Each byte becomes two lowercase hex digits; buf holds the two digits plus the
        // terminator.
        std::snprintf(buf, sizeof buf, "%02x", b[i]);
        s += buf;
    }
    return s;
}

// Enciphers with OpenSSL's Blowfish, which takes big-endian halves: the
// halves are byte-swapped around it to get our little-endian convention.
std::vector<u8> EncipherWithOpenSsl(const u8 key[16], std::vector<u8> plain)
{
    // Each whole 4-byte group is reversed into big-endian order before openssl reads it. A group
    // shorter than 4 bytes would be left alone, but callers pass whole 8-byte blocks.
    for (size_t i = 0; i + 4 <= plain.size(); i += 4)
        std::swap(plain[i], plain[i + 3]), std::swap(plain[i + 1], plain[i + 2]);
    const std::string dir = ::testing::TempDir();
    const std::string in = dir + "rq5_bf_in", out = dir + "rq5_bf_out";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    // -nopad keeps the output exactly as long as the input. CBC with a zero IV means the
    // comparison with EncipherResourceData holds only if that function chains blocks the same way
    // from a zero IV.
    const std::string cmd = "openssl enc -bf-cbc -e -nopad -provider legacy -provider default -K " + Hex(key, 16) +
                            " -iv 0000000000000000 -in " + in + " -out " + out + " 2>/dev/null";
    // Any failure, including a missing openssl or provider, gives an empty vector, so the caller's
    // size assertion fails with its message.
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream f(out, std::ios::binary);
    std::vector<u8> c((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The output groups are reversed back into the little-endian layout that the decipher
    // functions use.
    for (size_t i = 0; i + 4 <= c.size(); i += 4)
        std::swap(c[i], c[i + 3]), std::swap(c[i + 1], c[i + 2]);
    return c;
}

std::vector<u8> RandomBytes(std::mt19937& rng, size_t size)
{
    std::vector<u8> bytes(size);
    for (auto& b : bytes)
        b = u8(rng());
    return bytes;
}
} // namespace

// Spot-checks the first and last indices used in the P array and in the first and fourth S tables.
// A shifted or truncated table would change at least one of them.
TEST(ResourceCipher, TablesAreTheHexDigitsOfPi)
{
    EXPECT_EQ(kResourceCipherInitialP[0], 0x243F6A88u);
    EXPECT_EQ(kResourceCipherInitialP[17], 0x8979FB1Bu);
    EXPECT_EQ(kResourceCipherInitialS[0][0], 0xD1310BA6u);
    EXPECT_EQ(kResourceCipherInitialS[3][255], 0x3AC372E6u);
}

TEST(ResourceCipher, StandardKnownAnswerVectorsPass)
{
    struct Case
    {
        u8 key[16];
        u32 l, r, cl, cr;
    } cases[] = {
        // An all-zero key of 16 bytes schedules like the 8-byte zero key.
        {{0}, 0, 0, 0x4EF99745u, 0x6198DD78u},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         0xFFFFFFFFu, 0xFFFFFFFFu, 0x51866FD5u, 0xB85ECB8Au},
    };
    // Each case enciphers one block, compares it with the expected pair, then deciphers it back.
    // This checks both directions with one key schedule.
    for (const auto& c : cases)
    {
        auto st = std::make_unique<ResourceCipherState>();
        ResourceCipherSetKey(*st, c.key);
        u32 l = c.l, r = c.r;
        ResourceCipherBlock(*st, &l, &r);
        EXPECT_EQ(l, c.cl);
        EXPECT_EQ(r, c.cr);
        ResourceDecipherBlock(*st, &l, &r);
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(r, c.r);
    }
}

TEST(ResourceCipher, BlobsEncipheredByOpenSslDecipherToThePlainBlob)
{
    // A fixed seed gives the same 1000 plain bytes on every run.
    std::mt19937 rng(7);
    std::vector<u8> plain(1000);
    for (auto& b : plain)
        b = u8(rng());
    // Each archive gets its own id and so its own key from ResourceCipherBlobKey.
    for (u32 archive : {0u, 3u})
    {
        const u32 id = 0x1234 + archive;
        u8 key[16];
        ResourceCipherBlobKey(archive, id, key);
        // Only whole 8-byte blocks go to openssl. Since 1000 is a multiple of 8, that is all 1000
        // bytes, and the tail appended next is empty here.
        std::vector<u8> enciphered = EncipherWithOpenSsl(key, std::vector<u8>(plain.begin(), plain.begin() + 1000 / 8 * 8));
        ASSERT_EQ(enciphered.size(), 1000u / 8 * 8) << "openssl with the legacy provider is needed";
        // Bytes past the last whole block are appended as they are, because a tail shorter than a
        // block is not enciphered.
        enciphered.insert(enciphered.end(), plain.begin() + 1000 / 8 * 8, plain.end());
        EXPECT_EQ(Decipher(archive, id, enciphered), plain);

        // Our own encipher must give openssl's bytes too, which checks the other direction.
        std::vector<u8> ours = plain;
        EncipherResourceData(archive, id, ours.data(), ours.size());
        EXPECT_EQ(ours, enciphered);
    }
}

// Seven bytes are less than one block, so nothing changes and the call returns 0.
TEST(ResourceCipher, TheTailShorterThanABlockStaysAsItIs)
{
    std::vector<u8> seven = {1, 2, 3, 4, 5, 6, 7};
    auto w = Words(seven);
    EXPECT_EQ(DecipherResourceData(0, 200, w.data(), 7), 0u);
    EXPECT_EQ(Bytes(w, 7), seven);

    std::vector<u8> twenty(20);
    for (size_t i = 0; i < twenty.size(); ++i)
        twenty[i] = u8(i * 13);
    // Of 20 bytes, the two 8-byte blocks must change and the last 4 bytes stay as they were.
    const auto out = Decipher(0, 200, twenty);
    EXPECT_NE(std::vector<u8>(out.begin(), out.begin() + 8), std::vector<u8>(twenty.begin(), twenty.begin() + 8));
    EXPECT_NE(std::vector<u8>(out.begin() + 8, out.begin() + 16), std::vector<u8>(twenty.begin() + 8, twenty.begin() + 16));
    EXPECT_EQ(std::vector<u8>(out.begin() + 16, out.end()), std::vector<u8>(twenty.begin() + 16, twenty.end()));
}

// Deciphers the same 64 bytes under varied arguments to show what reaches the key. Both low bytes
// of the id matter, and archive 0 differs from archive 1. Archives 1 and 2 share a key, and id
// bits from 16 up are ignored, so 0xFF0102 acts like 0x0102.
TEST(ResourceCipher, KeyDependsOnBothLowIdBytesAndOnTheArchive)
{
    std::vector<u8> blob(64, 0x5A);
    const auto base = Decipher(0, 0x0102, blob);
    EXPECT_NE(Decipher(0, 0x0103, blob), base);
    EXPECT_NE(Decipher(0, 0x0202, blob), base);
    EXPECT_NE(Decipher(1, 0x0102, blob), base);
    EXPECT_EQ(Decipher(1, 0x0102, blob), Decipher(2, 0x0102, blob));
    EXPECT_EQ(Decipher(0, 0x0102, blob), Decipher(0, 0xFF0102, blob));
}

TEST(ResourceCipher, EveryThreadCountDeciphersTheSameBytesAsOneThread)
{
    constexpr u32 kPerThread = kDecipherBytesPerThread;
    // Below, at and around the sizes where the hook takes one more thread, tails of
    // every length, and counts of blocks that do not split evenly.
    const u32 sizes[] = {0,
                         5,
                         8,
                         13,
                         64,
                         71,
                         8 * 8 * 3 + 8,
                         1000,
                         kPerThread - 8,
                         kPerThread - 1,
                         kPerThread,
                         kPerThread + 3,
                         2 * kPerThread - 1,
                         2 * kPerThread,
                         2 * kPerThread + 8,
                         3 * kPerThread + 5,
                         4 * kPerThread,
                         kMaxDecipherThreads * kPerThread * 3 + 7,
                         640 * 480 * 4 + 54};
    // The id is 128 + size % 97, which stays within 128..224, so different sizes mostly use
    // different keys.
    std::mt19937 rng(20261214);
    for (u32 size : sizes)
    {
        const u32 id = 128 + size % 97;
        const std::vector<u8> plain = RandomBytes(rng, size);
        std::vector<u8> enciphered = plain;
        EncipherResourceData(0, id, enciphered.data(), enciphered.size());

        auto serialWords = Words(enciphered);
        // The single-thread run is the reference for both the plain bytes and the returned value,
        // which the hook and every thread count must match.
        const u32 serialLast = DecipherResourceDataOn(1, 0, id, serialWords.data(), size);
        ASSERT_EQ(Bytes(serialWords, size), plain) << size;

        auto hookWords = Words(enciphered);
        EXPECT_EQ(DecipherResourceData(0, id, hookWords.data(), size), serialLast) << size;
        EXPECT_EQ(Bytes(hookWords, size), plain) << size;

        // Counts of 0 and above kMaxDecipherThreads are included, so DecipherResourceDataOn must
        // accept them and still decipher every byte.
        for (u32 threads = 0; threads <= kMaxDecipherThreads + 2; ++threads)
        {
            auto words = Words(enciphered);
            EXPECT_EQ(DecipherResourceDataOn(threads, 0, id, words.data(), size), serialLast)
                << size << " bytes on " << threads << " threads";
            EXPECT_EQ(Bytes(words, size), plain) << size << " bytes on " << threads << " threads";
        }
    }
}

// One thread is used below twice kDecipherBytesPerThread, so one byte short of that stays on the
// caller. At exactly twice it takes 2 threads, bounded by cores and kMaxDecipherThreads, and 64
// MiB reaches the smaller of those two limits.
TEST(ResourceCipher, SmallBlobsStayOnTheCallingThreadAndLargeOnesTakeAtMostTheCap)
{
    EXPECT_EQ(ResourceDecipherThreads(0), 1u);
    EXPECT_EQ(ResourceDecipherThreads(2 * kDecipherBytesPerThread - 1), 1u);
    // hardware_concurrency may return 0, so at least one core is assumed when computing the
    // expected counts.
    const u32 cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(ResourceDecipherThreads(2 * kDecipherBytesPerThread), std::min(2u, std::min(cores, kMaxDecipherThreads)));
    EXPECT_EQ(ResourceDecipherThreads(64u << 20), std::min(cores, kMaxDecipherThreads));
}
