/*
 * Builds the expected image for the bitmap cache straight from the archive bytes, then loads the
 * same id through the cache as a plain bitmap or as an image strip. The optional hook records each
 * call before deciphering. Attempt and Expected redo the archive lookup, deciphering and header
 * checks, collecting the hook calls a read should make in order. The test requires the cache's
 * result, its hook calls, its pixel rows and its reference counts to agree with that reading, and
 * requires the cache to be empty after release.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ResourceCipher.h"
#include "tests/fuzz/support/FuzzFolder.h"
#include "tests/fuzz/support/FuzzRequire.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCImageStrip.h"

// Any bytes as the image archive and its first numbered file, read through the
// bitmap cache with or without the decipher hook: the cache hands out exactly
// the image a careful reading of the files finds (size, depth and every pixel
// byte) or nothing, calls the hook once per blob read with its full size, and
// gives every reference back.
namespace
{
using Bytes = std::vector<u8>;

struct HookCall
{
    // Only the archive, id and size are compared; the data itself is not recorded.
    u32 archiveIndex, id, size;
    bool operator==(const HookCall& o) const { return archiveIndex == o.archiveIndex && id == o.id && size == o.size; }
};
std::vector<HookCall> hookCalls;

u32 RecordingDecipher(u32 archiveIndex, u32 id, u32* data, u32 size)
{
    hookCalls.push_back({archiveIndex, id, size});
    return DecipherResourceData(archiveIndex, id, data, size);
}

// Reads n bytes at the given position as a big-endian number. The caller must have checked the
// bounds first.
u64 BE(const Bytes& b, u64 at, int n)
{
    u64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | b[at + u64(i)];
    return v;
}

struct Image
{
    // Set only once every header and size check in Attempt has passed.
    bool valid = false;
    u32 width = 0, height = 0;
    bool alpha = false;
    Bytes pixels; // height rows of the row size, bottom row first
    std::vector<HookCall> hookCalls;
};

// The archive opens with a 4-byte entry count from 1 to 4095, followed by 16-byte entries: id,
// 4-byte offset and 8-byte size. The first entry with a matching id is used.
void Attempt(const Bytes& file, u32 archiveIndex, u32 id, bool hook, Image& image)
{
    if (file.size() < 4)
        return;
    const u64 count = BE(file, 0, 4);
    if (count == 0 || count > 4095 || file.size() < 4 + 16 * count)
        return;
    u64 entry = 0;
    for (u64 i = 0; i < count && entry == 0; ++i)
        if (BE(file, 4 + 16 * i, 4) == id)
            entry = 4 + 16 * i;
    if (entry == 0)
        return;
    const u64 offset = BE(file, entry + 4, 4), size = BE(file, entry + 8, 8);
    // Written as a subtraction so that offset + size cannot overflow the bounds check.
    if (size == 0 || offset > file.size() || size > file.size() - offset)
        return;
    Bytes blob(file.begin() + long(offset), file.begin() + long(offset + size));
    // The hook call is recorded as soon as the blob is located, before the header checks, so even
    // a blob that fails those checks is expected to be deciphered.
    if (hook)
    {
        image.hookCalls.push_back({archiveIndex, id, u32(size)});
        // The blob is copied into whole 32-bit words, with the size rounded up (7 bytes take 2
        // words), deciphered with its exact size, and copied back.
        std::vector<u32> words((size + 3) / 4);
        std::memcpy(words.data(), blob.data(), size);
        DecipherResourceData(archiveIndex, id, words.data(), u32(size));
        std::memcpy(blob.data(), words.data(), size);
    }
    if (size < 30)
        return;
    const u64 pixelOffset = BE(blob, 10, 4);
    if (size <= pixelOffset)
        return;
    const u64 w = BE(blob, 18, 4), h = BE(blob, 22, 4);
    const bool alpha = BE(blob, 28, 2) == 32;
    // With 32 bits per pixel a row is 4 bytes per pixel. Otherwise it is 3 bytes per pixel rounded
    // up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16.
    const u64 row = alpha ? 4 * w : (3 * w + 3) / 4 * 4;
    // Rejects empty sizes and pixel counts above 0x7FFFFFFF. The rows must also fit between the
    // pixel offset and the end of the blob.
    if (w == 0 || h == 0 || w * h > 0x7FFFFFFF || h * row > size - pixelOffset)
        return;
    image.valid = true;
    image.width = u32(w);
    image.height = u32(h);
    image.alpha = alpha;
    image.pixels.assign(blob.begin() + long(pixelOffset), blob.begin() + long(pixelOffset + h * row));
}

// Tries the base archive, then the numbered one, stopping at the first valid image. Hook calls
// from a failed first archive stay in the list.
Image Expected(const std::vector<Bytes>& archives, u32 id, bool hook)
{
    Image image;
    for (u32 n = 0; n < archives.size() && !image.valid; ++n)
        Attempt(archives[n], n, id, hook, image);
    return image;
}

const FuzzFolder& Folder()
{
    static const FuzzFolder folder;
    return folder;
}
} // namespace

// Names the image archive Rq5.dat, points resources at the fuzz folder, and starts the toolkit
// once before any input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
    CCSetResourceFolder(Folder().Path());
    CCInitToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Bit 0 turns on the hook, bit 1 adds the numbered archive, bit 2 loads through an image
    // strip, and bit 3 set keeps the random id.
    const u8 flags = input.ConsumeIntegral<u8>();
    const bool hook = (flags & 1) != 0;
    const bool numbered = (flags & 2) != 0;
    const bool strip = (flags & 4) != 0;
    const bool idFromIndex = (flags & 8) == 0;
    const u16 frames = input.ConsumeIntegral<u16>();
    u32 id = input.ConsumeIntegral<u32>();
    std::vector<Bytes> archives;
    // The base archive may take all remaining bytes, in which case the numbered archive is empty.
    const std::string base = input.ConsumeRandomLengthString(input.remaining_bytes());
    archives.emplace_back(base.begin(), base.end());
    if (numbered)
        archives.push_back(input.ConsumeRemainingBytes<u8>());
    // By default the id comes from the first entry of the first archive with at least 8 bytes, so
    // the lookup usually finds an entry.
    if (idFromIndex)
    {
        for (const Bytes& file : archives)
        {
            if (file.size() >= 8)
            {
                id = u32(BE(file, 4, 4));
                break;
            }
        }
    }

    // Clearing the folder keeps an earlier run's numbered file from being read.
    Folder().Clear();
    Folder().Write("Rq5.dat", archives[0].data(), archives[0].size());
    if (numbered)
        Folder().Write("Rq51.dat", archives[1].data(), archives[1].size());
    CCSetHook(CCHOOK_RESOURCE_DATA, hook ? &RecordingDecipher : static_cast<ResourceDataHook>(nullptr));
    // Cleared after the hook is set and before anything is loaded, so only this load's calls are
    // compared.
    hookCalls.clear();

    const Image expected = Expected(archives, id, hook);
    CCBitmapCache* cache = CCGetBitmapCache();
    CCBitmap* bitmap = nullptr;
    if (strip)
    {
        CCImageStrip* loaded = cache->GetImageStripByCount(id, frames, 0);
        if (loaded != nullptr)
        {
            FuzzRequire(u32(loaded->frameWidth) * loaded->frameCount <= loaded->width,
                        "the frames lie inside the strip");
            // A strip with frames must give each frame the width divided by the requested frame
            // count.
            FuzzRequire(loaded->frameCount == 0 || loaded->frameWidth == u16(loaded->width / frames),
                        "a strip's frames share its width out");
        }
        bitmap = loaded;
    }
    else
    {
        bitmap = cache->GetBitmap(id, 0);
    }

    FuzzRequire(hookCalls == expected.hookCalls, "the hook deciphers each blob read once, whole");
    FuzzRequire((bitmap != nullptr) == expected.valid, "the cache hands out an image exactly when the files hold one");
    if (bitmap != nullptr)
    {
        FuzzRequire(bitmap->valid && bitmap->width == expected.width && bitmap->height == expected.height &&
                        (bitmap->hasAlpha != 0) == expected.alpha,
                    "the image has the size and depth of its header");
        FuzzRequire(bitmap->BufferBytes() == expected.pixels.size(), "the rows cover the pixel data");
        // Image row 0 is the blob's last stored row, because the pixel data holds the bottom row
        // first.
        for (u32 y = 0; y < bitmap->height; ++y)
            FuzzRequire(std::memcmp(bitmap->ImageRow(y),
                                    expected.pixels.data() + bitmap->RowBytes() * (bitmap->height - 1 - y),
                                    bitmap->RowBytes()) == 0,
                        "every pixel row is the blob's, bottom row first");
        // Releasing the single reference must unload the image, leaving no live images, references
        // or loaded entries.
        FuzzRequire(cache->GetRefs(bitmap) == 1, "a new image is held once");
        cache->Release(bitmap);
    }
    FuzzRequire(cache->GetLiveCount() == 0 && cache->GetTotalRefs() == 0 && cache->GetLoadedCount() == 0,
                "a released image leaves the cache empty");
    return 0;
}
