#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CCMutex.h"
#include "toolkit/core/CCTypes.h"

class CCBitmap;
class CCImageStrip;

// The process-wide, reference-counted owner of every image loaded from the
// archive. Bitmaps handed out are borrowed until given back with Release.
class CCBitmapCache
{
public:
    CCBitmapCache();
    ~CCBitmapCache();
    CCBitmapCache(const CCBitmapCache&) = delete;
    CCBitmapCache& operator=(const CCBitmapCache&) = delete;

    // Made by the first toolkit start, deleted with every bitmap by the last stop.
    static void CreateInstance();
    static void DeleteInstance();

    // Null when the image cannot be loaded or every slot is taken.
    CCBitmap* GetBitmap(u32 id, u8 hasAlpha);
    // A strip already held under this id is returned whatever frames it was made with.
    CCImageStrip* GetImageStripByWidth(u32 id, u16 frameWidth, u8 hasAlpha);
    CCImageStrip* GetImageStripByCount(u32 id, u16 frameCount, u8 hasAlpha);
    void Release(CCBitmap* bitmap);
    void SetKeepLoaded(u8 keep);
    void ReleaseAll();
    CCBitmap* Find(u32 id);

    u32 GetRefs(const CCBitmap* bitmap);
    u16 GetLiveCount();
    u32 GetTotalRefs();
    // Slots that hold a bitmap, referenced or kept loaded.
    u32 GetLoadedCount();

    static constexpr u16 kSlotCount = 1024;

private:
    struct Slot
    {
        std::unique_ptr<CCBitmap> bitmap;
        u32 id = 0;
        u32 refs = 0;
    };

    Slot* FreeSlot();
    CCBitmap* Store(Slot* slot, std::unique_ptr<CCBitmap> bitmap, u32 id);
    template <typename Make>
    CCImageStrip* GetImageStrip(u32 id, Make make);

    std::vector<std::string> extraArchiveNames;
    CCMutex lock;
    std::unique_ptr<Slot[]> slots;
    u16 slotCount = kSlotCount;
    u16 liveCount = 0;
    u32 totalRefs = 0;
    u8 keepLoaded = 0;
};

// Null before the first toolkit start and after the last stop.
CCBitmapCache* CCGetBitmapCache();

// Gives a held reference back to the cache, when there is one, and forgets it.
template <class Image>
void CCReleaseImage(Image*& image)
{
    if (image != nullptr)
        if (CCBitmapCache* cache = CCGetBitmapCache())
            cache->Release(image);
    image = nullptr;
}
