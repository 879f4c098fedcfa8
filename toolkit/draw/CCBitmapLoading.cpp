#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "toolkit/draw/CCArchivePrefetch.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/draw/CCImageArchiveFile.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"

namespace
{
constexpr size_t kMaxFileName = 255;
// The header fields read reach up to byte 30.
constexpr u64 kHeaderSize = 30;

u32 BE32(const u8* p) { return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | u32(p[3]); }
u16 BE16(const u8* p) { return u16(p[0] << 8 | p[1]); }

bool IsRegularFile(const std::string& path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Rq5.dat, Rq51.dat, Rq52.dat ...; the number is appended to a name without a dot.
std::string NumberedName(const std::string& base, u32 n)
{
    if (n == 0)
        return base;
    const size_t dot = base.rfind('.');
    if (dot == std::string::npos)
        return base + std::to_string(n);
    return base.substr(0, dot) + std::to_string(n) + base.substr(dot);
}
} // namespace

CCBitmap::CCBitmap(const char* archiveName, u32 id, u8 hasAlphaHint) : hasAlpha(hasAlphaHint)
{
    Load(archiveName, id);
}

CCImageStrip::CCImageStrip(const char* archiveName, u32 id, u8 hasAlphaHint, u16 count)
    : CCBitmap(archiveName, id, hasAlphaHint)
{
    SetFrameCount(count);
}

CCImageStrip::CCImageStrip(const char* archiveName, u32 id, u16 frameWidthInPixels, u8 hasAlphaHint)
    : CCBitmap(archiveName, id, hasAlphaHint)
{
    SetFrameWidth(frameWidthInPixels);
}

bool CCBitmap::Load(const char* archiveName, u32 id)
{
    Reset();
    // Linux has no bundles: the identifier only has to be set, as the lookup by it required.
    if (CCStringRegistry::Get(CCSTR_BUNDLE_ID).empty())
        return false;
    const std::string folder = CCGetResourceFolder();
    if (folder.empty())
        return false;
    bool fileExists = false;
    if (archiveName)
    {
        ReadFromArchive(folder.c_str(), archiveName, 0xFFFFFFFFu, id, &fileExists);
        return valid != 0;
    }
    const std::string base = CCStringRegistry::Get(CCSTR_IMAGE_ARCHIVE);
    for (u32 n = 0; !valid; ++n)
    {
        ReadFromArchive(folder.c_str(), NumberedName(base, n).c_str(), n, id, &fileExists);
        if (!fileExists)
            break;
    }
    return valid != 0;
}

void CCBitmap::ReadFromArchive(const char* resourceFolder, const char* fileName, u32 archiveIndex, u32 id,
                               bool* fileExists)
{
    *fileExists = false;
    const size_t nameLength = std::strlen(fileName);
    if (nameLength == 0 || nameLength > kMaxFileName || std::strchr(fileName, '/'))
        return;
    const std::string path = std::string(resourceFolder) + "/" + fileName;
    if (!IsRegularFile(path))
        return;
    *fileExists = true;

    const ResourceDataHook hook = CCGetResourceDataHook();
    u64 size = 0;
    std::unique_ptr<u8[]> blob = CCTakePrefetchedBlob(path, archiveIndex, id, hook, &size);
    if (!blob)
    {
        const CCImageArchiveFile archive(path);
        const u32 entry = archive.FindEntry(id);
        if (entry == archive.EntryCount())
            return;
        blob = archive.ReadBlob(entry, &size);
        if (!blob)
            return;
        if (hook)
            hook(archiveIndex, id, reinterpret_cast<u32*>(blob.get()), u32(size));
    }

    if (size < kHeaderSize)
        return;
    const u64 pixelOffset = BE32(blob.get() + 10);
    if (size <= pixelOffset)
        return;
    const u64 w = BE32(blob.get() + 18);
    const u64 h = BE32(blob.get() + 22);
    const bool alpha = BE16(blob.get() + 28) == 32;
    const u64 dataSize = size - pixelOffset;

    // 64-bit row arithmetic: no width or height can wrap the size checks.
    const u64 rowBytes = alpha ? 4 * w : (3 * w + 3) / 4 * 4;
    if (w == 0 || h == 0 || w * h > u64(INT32_MAX) || h > dataSize / rowBytes)
        return;
    // The pixels stay where they were read: moving them over the header would write every
    // page of the image again, and a page written after the framework forked costs a fault.
    pixels = CCPixels(blob.release() + pixelOffset, CCPixelsDelete(pixelOffset));
    width = u32(w);
    height = u32(h);
    hasAlpha = alpha ? 1 : 0;
    valid = 1;
}
