/*
 * Keeps the process-wide FreeType library and every font the cache has made, all behind the one
 * lock from Lock(). Start opens the library once, GetFont hands out fonts owned by the two lists,
 * and Stop destroys them before releasing the library. Fonts whose face opened are shared by
 * descriptor alone, while failed ones are found again only by descriptor plus the same data
 * pointer and size.
 */
#include "toolkit/text/CCFontCache.h"

#include <memory>
#include <vector>

#include "toolkit/text/CCFont.h"

namespace
{
struct Entry
{
    std::unique_ptr<CCFont> font;
    CCFontDesc desc;
};

// A font whose face did not open is not shared by descriptor, but it is kept
// per descriptor and face data so that asking again does not make another.
struct FailedEntry
{
    std::unique_ptr<CCFont> font;
    CCFontDesc desc;
    const u8* data;
    u32 size;
};

struct FontSystem
{
    FT_Library library = nullptr;
    std::vector<Entry> fonts;
    std::vector<FailedEntry> failed;
};

FontSystem& System()
{
    static FontSystem system;
    return system;
}
} // namespace

CCMutex& CCFontCache::Lock()
{
    static CCMutex lock;
    return lock;
}

void CCFontCache::Start()
{
    CCLock hold(Lock());
    FontSystem& s = System();
    // Calling Start twice keeps the first library; a failed init leaves it null, so IsStarted
    // stays false.
    if (!s.library && FT_Init_FreeType(&s.library) != 0)
        s.library = nullptr;
}

void CCFontCache::Stop()
{
    CCLock hold(Lock());
    FontSystem& s = System();
    // Fonts go first, while the library their faces were opened from still exists.
    s.fonts.clear();
    s.failed.clear();
    if (s.library)
        FT_Done_FreeType(s.library);
    s.library = nullptr;
}

bool CCFontCache::IsStarted()
{
    CCLock hold(Lock());
    return System().library != nullptr;
}

FT_Library CCFontCache::Library() { return System().library; }

u32 CCFontCache::CachedCount()
{
    CCLock hold(Lock());
    return u32(System().fonts.size());
}

CCFont* CCFontCache::GetFont(const CCFontDesc& desc, const u8* fontData, u32 fontSize)
{
    CCLock hold(Lock());
    FontSystem& s = System();
    for (const Entry& e : s.fonts)
        if (e.desc == desc)
            return e.font.get();
    for (const FailedEntry& e : s.failed)
        if (e.desc == desc && e.data == fontData && e.size == fontSize)
            return e.font.get();
    // Made while the lock is held, so two threads asking for the same new descriptor get one font.
    auto font = std::make_unique<CCFont>(desc, fontData, fontSize);
    CCFont* made = font.get();
    if (made->HasFace())
        s.fonts.push_back({std::move(font), desc});
    else
        s.failed.push_back({std::move(font), desc, fontData, fontSize});
    return made;
}

CCFont* CCGetDefaultFont()
{
    if (!CCFontCache::IsStarted())
        return nullptr;
    CCFontDesc desc;
    desc.type = 1;
    desc.bold = 0;
    desc.size = 10;
    desc.r = desc.g = desc.b = desc.a = 255;
    return CCFontCache::GetFont(desc);
}
