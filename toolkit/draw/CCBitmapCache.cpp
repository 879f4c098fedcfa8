/*
 * Keeps up to kSlotCount loaded bitmaps in a fixed array of slots, each with an id and a reference
 * count, behind one process-wide instance that CreateInstance makes and DeleteInstance destroys.
 * GetBitmap and the strip getters first ask Find for a referenced slot with that id, which adds a
 * reference. Failing that, they build the image into the first slot holding no bitmap through
 * Store, which turns away images that failed to load. Release gives a reference back; at zero the
 * slot's id is cleared and the bitmap freed unless keep-loaded is set. liveCount counts the slots
 * that have references and totalRefs the sum of all references, and each public method takes the
 * lock.
 */
#include "toolkit/draw/CCBitmapCache.h"

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCImageStrip.h"

namespace
{
std::unique_ptr<CCBitmapCache> instance;
} // namespace

CCBitmapCache* CCGetBitmapCache() { return instance.get(); }

void CCBitmapCache::CreateInstance()
{
    if (!instance)
        instance = std::make_unique<CCBitmapCache>();
}

void CCBitmapCache::DeleteInstance() { instance.reset(); }

CCBitmapCache::CCBitmapCache() : slots(std::make_unique<Slot[]>(kSlotCount)) {}

CCBitmapCache::~CCBitmapCache() { ReleaseAll(); }

CCBitmap* CCBitmapCache::Find(u32 id)
{
    CCLock hold(lock);
    u32 passed = 0;
    // liveCount bounds the scan: once that many referenced slots have been passed, no later slot
    // can match, so with 3 live slots the loop ends at the third.
    for (u16 i = 0; i < slotCount && passed < liveCount; ++i)
    {
        Slot& s = slots[i];
        // A slot whose references reached zero is skipped here even when keep-loaded left its
        // bitmap in place.
        if (s.refs == 0)
            continue;
        ++passed;
        if (s.id == id && s.bitmap)
        {
            ++s.refs;
            ++totalRefs;
            return s.bitmap.get();
        }
    }
    return nullptr;
}

CCBitmapCache::Slot* CCBitmapCache::FreeSlot()
{
    // A slot counts as free only when it holds no bitmap, so one kept loaded at zero references is
    // not chosen.
    for (u16 i = 0; i < slotCount; ++i)
        if (!slots[i].bitmap)
            return &slots[i];
    return nullptr;
}

CCBitmap* CCBitmapCache::Store(Slot* slot, std::unique_ptr<CCBitmap> bitmap, u32 id)
{
    // An image that failed to load is destroyed here; the slot stays free, the counters are
    // untouched and the caller gets null.
    if (!bitmap->valid)
        return nullptr;
    slot->bitmap = std::move(bitmap);
    slot->id = id;
    slot->refs = 1;
    ++liveCount;
    ++totalRefs;
    return slot->bitmap.get();
}

CCBitmap* CCBitmapCache::GetBitmap(u32 id, u8 hasAlpha)
{
    CCLock hold(lock);
    if (!slots)
        return nullptr;
    if (CCBitmap* hit = Find(id))
        return hit;
    Slot* slot = FreeSlot();
    if (!slot)
        return nullptr;
    return Store(slot, std::make_unique<CCBitmap>(nullptr, id, hasAlpha), id);
}

template <typename Make>
CCImageStrip* CCBitmapCache::GetImageStrip(u32 id, Make make)
{
    CCLock hold(lock);
    if (!slots)
        return nullptr;
    if (CCBitmap* hit = Find(id))
    {
        // When the id is held by a plain bitmap, the reference Find just added is given back and a
        // strip is built in a free slot.
        if (auto* strip = dynamic_cast<CCImageStrip*>(hit))
            return strip;
        Release(hit);
    }
    Slot* slot = FreeSlot();
    if (!slot)
        return nullptr;
    return static_cast<CCImageStrip*>(Store(slot, make(), id));
}

CCImageStrip* CCBitmapCache::GetImageStripByWidth(u32 id, u16 frameWidth, u8 hasAlpha)
{
    return GetImageStrip(id, [&] { return CCImageStrip::ByFrameWidth(nullptr, id, frameWidth, hasAlpha); });
}

CCImageStrip* CCBitmapCache::GetImageStripByCount(u32 id, u16 frameCount, u8 hasAlpha)
{
    return GetImageStrip(id, [&] { return CCImageStrip::ByFrameCount(nullptr, id, hasAlpha, frameCount); });
}

void CCBitmapCache::Release(CCBitmap* bitmap)
{
    CCLock hold(lock);
    if (!slots || !bitmap)
        return;
    for (u16 i = 0; i < slotCount; ++i)
    {
        Slot& s = slots[i];
        if (s.bitmap.get() != bitmap)
            continue;
        // A pointer whose slot has no references left is ignored, so releasing it twice cannot
        // push the counters below zero.
        if (s.refs == 0)
            return;
        --s.refs;
        --totalRefs;
        if (s.refs == 0)
        {
            s.id = 0;
            --liveCount;
            // With keep-loaded set, the bitmap stays in its slot and still counts in
            // GetLoadedCount.
            if (!keepLoaded)
                s.bitmap.reset();
        }
        return;
    }
}

void CCBitmapCache::SetKeepLoaded(u8 keep)
{
    CCLock hold(lock);
    keepLoaded = keep;
    // Turning keep-loaded on frees nothing; turning it off frees every bitmap held at zero
    // references.
    if (keep || !slots)
        return;
    for (u16 i = 0; i < slotCount; ++i)
        if (slots[i].refs == 0)
            slots[i].bitmap.reset();
}

void CCBitmapCache::ReleaseAll()
{
    CCLock hold(lock);
    if (slots)
        for (u16 i = 0; i < slotCount; ++i)
            slots[i] = Slot{};
    liveCount = 0;
    totalRefs = 0;
}

u32 CCBitmapCache::GetRefs(const CCBitmap* bitmap)
{
    CCLock hold(lock);
    for (u16 i = 0; i < slotCount; ++i)
        if (slots[i].bitmap.get() == bitmap)
            return slots[i].refs;
    return 0;
}

u16 CCBitmapCache::GetLiveCount()
{
    CCLock hold(lock);
    return liveCount;
}

u32 CCBitmapCache::GetTotalRefs()
{
    CCLock hold(lock);
    return totalRefs;
}

u32 CCBitmapCache::GetLoadedCount()
{
    CCLock hold(lock);
    u32 n = 0;
    for (u16 i = 0; i < slotCount; ++i)
        n += slots[i].bitmap ? 1 : 0;
    return n;
}
