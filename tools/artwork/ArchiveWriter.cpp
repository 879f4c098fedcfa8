/*
 * Builds the bytes of the archive. Each image becomes a bitmap-style blob with a 54-byte header,
 * and the blobs follow a count and an index of id, offset and size. Every multi-byte header and
 * index field is big-endian.
 */
#include "tools/artwork/ArchiveWriter.h"

#include <cstdio>
#include <fstream>

namespace
{
// Writes the low bytes of value, most significant first: 0x0102 in two bytes gives 01 02. The
// caller must size out beforehand.
void PutBE(std::vector<u8>& out, size_t at, u64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + size_t(i)] = u8(value >> (8 * (bytes - 1 - i)));
}
} // namespace

std::vector<u8> MakeImageBlob(cairo_surface_t* image, int bits)
{
    constexpr size_t headerSize = 54;
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const u8* src = cairo_image_surface_get_data(image);
    // 24-bit rows are padded to a multiple of four bytes. A 99-px row of 297 bytes takes 300, and
    // the padding stays zero.
    const size_t rowBytes = bits == 32 ? 4 * size_t(w) : (3 * size_t(w) + 3) / 4 * 4;
    std::vector<u8> blob(headerSize + rowBytes * size_t(h), 0);
    blob[0] = 'B';
    blob[1] = 'M';
    PutBE(blob, 2, blob.size(), 4);
    PutBE(blob, 10, headerSize, 4);
    PutBE(blob, 14, 40, 4);
    PutBE(blob, 18, u32(w), 4);
    PutBE(blob, 22, u32(h), 4);
    PutBE(blob, 26, 1, 2);
    PutBE(blob, 28, u32(bits), 2);
    PutBE(blob, 34, rowBytes * size_t(h), 4);
    for (int y = 0; y < h; ++y)
    {
        // rows bottom-up
        u8* row = blob.data() + headerSize + rowBytes * size_t(h - 1 - y);
        const u32* in = reinterpret_cast<const u32*>(src + size_t(stride) * size_t(y));
        for (int x = 0; x < w; ++x)
        {
            const u32 argb = in[x]; // premultiplied, native order
            // Cairo keeps alpha in the top byte and blue in the lowest, so px holds blue, green,
            // red and alpha. 24-bit rows drop the alpha.
            const u8 px[4] = {u8(argb), u8(argb >> 8), u8(argb >> 16), u8(argb >> 24)};
            if (bits == 32)
                std::copy(px, px + 4, row + 4 * x);
            else
                std::copy(px, px + 3, row + 3 * x);
        }
    }
    return blob;
}

std::vector<u8> MakeArchive(const std::vector<ArchiveBlob>& blobs)
{
    size_t total = 4 + 16 * blobs.size();
    for (const auto& b : blobs)
        total += b.data.size();
    std::vector<u8> out(4 + 16 * blobs.size(), 0);
    out.reserve(total);
    PutBE(out, 0, blobs.size(), 4);
    for (size_t i = 0; i < blobs.size(); ++i)
    {
        PutBE(out, 4 + 16 * i, blobs[i].id, 4);
        // Offsets count from the start of the file. With two blobs of 100 and 200 bytes, the index
        // ends at 36, so the blobs sit at 36 and 136.
        PutBE(out, 8 + 16 * i, out.size(), 4);
        PutBE(out, 12 + 16 * i, blobs[i].data.size(), 8);
        out.insert(out.end(), blobs[i].data.begin(), blobs[i].data.end());
    }
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::vector<u8>& bytes)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}
