#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"

// An opaque 24-bit image whose column x has colour(x).
struct SyntheticImage
{
    u32 id;
    u32 width;
    u32 height;
    std::vector<std::array<u8, 3>> columnColours; // R, G, B per column
};

// Writes the images as the application's image archive in a folder of its own, points
// the toolkit there and provides a bitmap cache for the test's lifetime.
class SyntheticArchive
{
public:
    explicit SyntheticArchive(const std::vector<SyntheticImage>& images)
    {
        // Tests run as parallel processes: each folder is its own.
        static int made = 0;
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("rq5-archive-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(folder);
        // The registry keeps the first value; follow whatever name is already there.
        CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5.tests");
        CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Synthetic.dat");
        const std::string name = CCStringRegistry::Get(CCSTR_IMAGE_ARCHIVE);
        const std::vector<u8> bytes = Archive(images);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CCSetResourceFolder(folder.string());
        ownsCache = CCGetBitmapCache() == nullptr;
        CCBitmapCache::CreateInstance();
    }
    ~SyntheticArchive()
    {
        if (ownsCache)
            CCBitmapCache::DeleteInstance();
        CCSetResourceFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    SyntheticArchive(const SyntheticArchive&) = delete;
    SyntheticArchive& operator=(const SyntheticArchive&) = delete;

private:
    static void Put(std::vector<u8>& out, size_t at, u64 value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = static_cast<u8>(value >> (8 * (bytes - 1 - i)));
    }

    static std::vector<u8> Blob(const SyntheticImage& image)
    {
        constexpr size_t header = 54;
        const size_t rowBytes = (3 * image.width + 3) / 4 * 4;
        std::vector<u8> blob(header + rowBytes * image.height, 0);
        Put(blob, 0, 'B' << 8 | 'M', 2);
        Put(blob, 10, header, 4);
        Put(blob, 18, image.width, 4);
        Put(blob, 22, image.height, 4);
        Put(blob, 28, 24, 2);
        for (u32 y = 0; y < image.height; ++y)
            for (u32 x = 0; x < image.width; ++x)
            {
                // Rows bottom-up, bytes B, G, R.
                u8* p = blob.data() + header + (image.height - 1 - y) * rowBytes + 3 * x;
                p[0] = image.columnColours[x][2];
                p[1] = image.columnColours[x][1];
                p[2] = image.columnColours[x][0];
            }
        return blob;
    }

    static std::vector<u8> Archive(const std::vector<SyntheticImage>& images)
    {
        std::vector<u8> out(4 + 16 * images.size(), 0);
        Put(out, 0, images.size(), 4);
        for (size_t i = 0; i < images.size(); ++i)
        {
            const std::vector<u8> blob = Blob(images[i]);
            Put(out, 4 + 16 * i, images[i].id, 4);
            Put(out, 8 + 16 * i, out.size(), 4);
            Put(out, 12 + 16 * i, blob.size(), 8);
            out.insert(out.end(), blob.begin(), blob.end());
        }
        return out;
    }

    std::filesystem::path folder;
    bool ownsCache = false;
};
