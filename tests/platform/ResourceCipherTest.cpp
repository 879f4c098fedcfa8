#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/ResourceCipher.h"
#include "platform/ResourceCipherMaterial.h"

namespace
{
std::vector<u32> Words(const std::vector<u8>& bytes)
{
    std::vector<u32> w((bytes.size() + 3) / 4);
    std::memcpy(w.data(), bytes.data(), bytes.size());
    return w;
}

std::vector<u8> Bytes(const std::vector<u32>& words, size_t size)
{
    std::vector<u8> b(size);
    std::memcpy(b.data(), words.data(), size);
    return b;
}

std::vector<u8> Decipher(u32 archive, u32 id, const std::vector<u8>& in)
{
    auto w = Words(in);
    DecipherResourceData(archive, id, w.data(), u32(in.size()));
    return Bytes(w, in.size());
}

std::string Hex(const u8* b, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i)
    {
        std::snprintf(buf, sizeof buf, "%02x", b[i]);
        s += buf;
    }
    return s;
}

// Enciphers with OpenSSL's Blowfish, which takes big-endian halves: the
// halves are byte-swapped around it to get our little-endian convention.
std::vector<u8> EncipherWithOpenSsl(const u8 key[16], std::vector<u8> plain)
{
    for (size_t i = 0; i + 4 <= plain.size(); i += 4)
        std::swap(plain[i], plain[i + 3]), std::swap(plain[i + 1], plain[i + 2]);
    const std::string dir = ::testing::TempDir();
    const std::string in = dir + "rq5_bf_in", out = dir + "rq5_bf_out";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    const std::string cmd = "openssl enc -bf-cbc -e -nopad -provider legacy -provider default -K " + Hex(key, 16) +
                            " -iv 0000000000000000 -in " + in + " -out " + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream f(out, std::ios::binary);
    std::vector<u8> c((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 4 <= c.size(); i += 4)
        std::swap(c[i], c[i + 3]), std::swap(c[i + 1], c[i + 2]);
    return c;
}
} // namespace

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
    std::mt19937 rng(7);
    std::vector<u8> plain(1000);
    for (auto& b : plain)
        b = u8(rng());
    for (u32 archive : {0u, 3u})
    {
        const u32 id = 0x1234 + archive;
        u8 key[16];
        ResourceCipherBlobKey(archive, id, key);
        std::vector<u8> enciphered = EncipherWithOpenSsl(key, std::vector<u8>(plain.begin(), plain.begin() + 1000 / 8 * 8));
        ASSERT_EQ(enciphered.size(), 1000u / 8 * 8) << "openssl with the legacy provider is needed";
        enciphered.insert(enciphered.end(), plain.begin() + 1000 / 8 * 8, plain.end());
        EXPECT_EQ(Decipher(archive, id, enciphered), plain);

        std::vector<u8> ours = plain;
        EncipherResourceData(archive, id, ours.data(), ours.size());
        EXPECT_EQ(ours, enciphered);
    }
}

TEST(ResourceCipher, TheTailShorterThanABlockStaysAsItIs)
{
    std::vector<u8> seven = {1, 2, 3, 4, 5, 6, 7};
    auto w = Words(seven);
    EXPECT_EQ(DecipherResourceData(0, 200, w.data(), 7), 0u);
    EXPECT_EQ(Bytes(w, 7), seven);

    std::vector<u8> twenty(20);
    for (size_t i = 0; i < twenty.size(); ++i)
        twenty[i] = u8(i * 13);
    const auto out = Decipher(0, 200, twenty);
    EXPECT_NE(std::vector<u8>(out.begin(), out.begin() + 8), std::vector<u8>(twenty.begin(), twenty.begin() + 8));
    EXPECT_NE(std::vector<u8>(out.begin() + 8, out.begin() + 16), std::vector<u8>(twenty.begin() + 8, twenty.begin() + 16));
    EXPECT_EQ(std::vector<u8>(out.begin() + 16, out.end()), std::vector<u8>(twenty.begin() + 16, twenty.end()));
}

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
