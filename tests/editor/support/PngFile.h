/*
 * Builds a PNG file in memory from a bitmap and writes it in one call to Write. Rows become
 * filtered scanlines, which are wrapped in a zlib stream of stored deflate blocks with an Adler-32
 * trailer, then framed in IHDR, IDAT and IEND chunks, each closed by a CRC-32 from Crc. Put32
 * writes every multi-byte chunk field big-endian, as PNG requires.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/draw/CCBitmap.h"

// Writes a draw context's target (rows top-down, R, G, B, X) as an RGB PNG,
// deflated in stored blocks: big, but needs nothing beyond this file.
namespace png_file
{
inline uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the type and data but not the length, and is finished by inverting all bits.
    Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

inline bool Write(const std::string& path, const CCBitmap& image)
{
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < image.height; ++y)
    {
        // Each scanline starts with filter type 0, and then only the first three bytes of each
        // four-byte pixel are kept.
        raw.push_back(0);
        const uint8_t* row = image.ImageRow(y);
        for (uint32_t x = 0; x < image.width; ++x)
            raw.insert(raw.end(), row + 4 * x, row + 4 * x + 3);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // The at == 0 test makes an empty image still emit one final empty block.
    for (size_t at = 0; at < raw.size() || at == 0;)
    {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // A stored block's length is little-endian, followed by its ones' complement; blocks hold
        // at most 65535 bytes.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // The Adler-32 of the uncompressed bytes closes the zlib stream, big-endian.
    Put32(z, b << 16 | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, image.width);
    Put32(header, image.height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}
}
