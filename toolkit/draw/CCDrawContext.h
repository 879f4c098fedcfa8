#pragma once

#include <deque>
#include <thread>

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCPoint.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCColor;
class CCFont;

// The offscreen every page object draws into: a flipped 32-bit bitmap (rows top-down,
// bytes R, G, B, X), with a clip stack, a context alpha and a tint. Callers hold the
// page-manager lock while drawing.
class CCDrawContext
{
public:
    // Each side at most 32767.
    CCDrawContext(u32 width, u32 height);
    virtual ~CCDrawContext();

    CCDrawContext(const CCDrawContext&) = delete;
    CCDrawContext& operator=(const CCDrawContext&) = delete;

    void PushClip();
    // With an empty stack the clip stays.
    void PopClip();
    // Rectangles that only touch make the clip {0, 0, 0, 0}.
    void IntersectClip(const CCRect& rect);

    // The fill's right and bottom edges are inclusive, so {l, t, l, b} is one column wide;
    // it never leaves the clip.
    void FillRect(CCColor* colour, const CCRect& rect);
    // Fills happen only between BeginCG and EndCG on the same thread; brackets do not nest.
    void BeginCG(const CCRect& rect);
    void EndCG();
    void FillRectCG(CCColor* colour, const CCRect& rect);

    // A size whose x is 0 stands for the bitmap's own size. Drawing stays inside the
    // target, the clip and the source.
    void DrawBitmap(CCBitmap* bitmap, const CCPoint& dest, const CCPoint& src, const CCPoint& size);
    // The index is taken as 16 bits and limited to the last frame.
    void DrawStripFrame(CCImageStrip* strip, const CCPoint& dest, u32 frame);
    void DrawText(CCFont* font, const char* text, const CCRect& rect, u32 align);

    const CCRect& GetClip() const { return clip; }
    const CCRect& GetBounds() const { return bounds; }
    u8 GetAlpha() const { return alpha; }
    void SetAlpha(u8 value) { alpha = value; }
    const u8* GetTint() const { return tint; }
    void SetTint(const u8 value[3]);
    // Pixels that an opaque image drawn later overwrites whole: bitmaps drawn meanwhile may
    // leave them out. Byte 3 is never written, so the page comes out the same.
    // The owner is what will draw the image; it ends the cover before it draws.
    void SetCovered(const CCRect& rect, const void* owner)
    {
        covered = skipsCovered ? rect : CCRect{0, 0, 0, 0};
        coverOwner = skipsCovered ? owner : nullptr;
    }
    const CCRect& GetCovered() const { return covered; }
    const void* GetCoverOwner() const { return coverOwner; }
    // Off, every pixel is drawn as if nothing covered it, as the reference for the page's bytes.
    void SetSkipsCovered(bool skips)
    {
        skipsCovered = skips;
        covered = CCRect{0, 0, 0, 0};
        coverOwner = nullptr;
    }
    CCBitmap* GetTarget() { return &target; }
    const CCBitmap* GetTarget() const { return &target; }

private:
    void BlitToTarget(CCBitmap* bitmap, const CCRect& targetRect, const CCPoint& sourcePoint);

    std::deque<CCRect> clipStack;
    CCBitmap target;
    CCRect clip;
    u8 alpha = 255;
    u8 tint[3] = {0, 0, 0};
    CCRect bounds;
    CCRect covered{0, 0, 0, 0};
    const void* coverOwner = nullptr;
    bool skipsCovered = true;
    bool bracketOpen = false;
    std::thread::id bracketThread;
    CCRect bracketClip{0, 0, 0, 0};
};
