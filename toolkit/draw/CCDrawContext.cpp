/*
 * Owns a 32-bit target bitmap of the given size and draws fills and bitmaps into it through a clip
 * rect that PushClip and PopClip save and restore. FillRect wraps FillRectCG in a BeginCG/EndCG
 * bracket, and FillRectCG acts only inside a bracket opened on its own thread. DrawBitmap clips
 * destination and source in 64 bits and passes the result to BlitToTarget. BlitToTarget blits with
 * the context's alpha and tint, in up to four pieces around the covered rect. DrawStripFrame picks
 * one frame of an image strip and draws it through DrawBitmap.
 */
#include "toolkit/draw/CCDrawContext.h"

#include <algorithm>

#include "toolkit/draw/CCColor.h"

CCDrawContext::CCDrawContext(u32 width, u32 height)
    : clip{0, 0, static_cast<i32>(width), static_cast<i32>(height)},
      bounds{0, 0, static_cast<i32>(width), static_cast<i32>(height)}
{
    target.Create(width, height);
    target.ignoreSourceAlpha = 1;
    target.flipped = 1;
}

CCDrawContext::~CCDrawContext() = default;

void CCDrawContext::PushClip() { clipStack.push_back(clip); }

void CCDrawContext::PopClip()
{
    // A pop with no matching push leaves the clip as it is.
    if (clipStack.empty())
        return;
    clip = clipStack.back();
    clipStack.pop_back();
}

// Intersecting only narrows the clip, so widening it again needs a PushClip before and a PopClip
// after.
void CCDrawContext::IntersectClip(const CCRect& rect) { clip = clip.Intersect(rect); }

void CCDrawContext::SetTint(const u8 value[3])
{
    // A null tint sets all three channels to 0.
    for (int k = 0; k < 3; ++k)
        tint[k] = value ? value[k] : 0;
}

void CCDrawContext::FillRect(CCColor* colour, const CCRect& rect)
{
    BeginCG(clip);
    FillRectCG(colour, rect);
    EndCG();
}

void CCDrawContext::BeginCG(const CCRect& rect)
{
    bracketOpen = true;
    bracketThread = std::this_thread::get_id();
    bracketClip = rect;
}

void CCDrawContext::EndCG()
{
    bracketOpen = false;
    bracketThread = std::thread::id();
}

void CCDrawContext::FillRectCG(CCColor* colour, const CCRect& rect)
{
    // Outside an open bracket, or from another thread than the one that opened it, the fill does
    // nothing.
    if (!bracketOpen || bracketThread != std::this_thread::get_id() || !colour || !target.valid)
        return;
    if (!rect.Overlaps(clip))
        return;
    // Right and bottom taken as inclusive, then bounded by the clip, the bracket's clip and the target.
    const CCRect area = CCRect{std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                               std::min(rect.right, clip.right - 1) + 1, std::min(rect.bottom, clip.bottom - 1) + 1}
                            .Intersect(bracketClip)
                            .Intersect(bounds);
    if (area.Width() <= 0 || area.Height() <= 0)
        return;

    // Colour alpha 128 at context alpha 255 gives opacity 0.502: red 255 over an old 0 gives
    // 128.0, plus 0.5 rounds down to 128.
    const f32 opacity = (static_cast<f32>(colour->a) / 255.0f) * (static_cast<f32>(alpha) / 255.0f);
    const f32 keep = 1.0f - opacity;
    const u8 source[3] = {colour->r, colour->g, colour->b};
    // Each byte depends only on its old value: a table of the 256 outcomes per channel,
    // worked out by the same expression, pays off once the fill has that many pixels.
    const auto blend = [&](int k, u32 old) {
        const f32 v = static_cast<f32>(source[k]) * opacity + static_cast<f32>(old) * keep;
        // Adding 0.5 rounds to the nearest value, and the min keeps the result at or below 255.
        return static_cast<u8>(std::min(v + 0.5f, 255.0f));
    };
    const i64 pixels = i64{area.Width()} * area.Height();
    // Both paths use the same blend, so a fill gives the same bytes whichever path it takes.
    if (pixels < 256)
    {
        for (i32 y = area.top; y < area.bottom; ++y)
        {
            // Only bytes 0–2 of each pixel change; byte 3 is left as it was.
            u8* d = target.ImageRow(static_cast<u32>(y)) + std::size_t{4} * static_cast<u32>(area.left);
            for (i32 x = area.left; x < area.right; ++x, d += 4)
                for (int k = 0; k < 3; ++k)
                    d[k] = blend(k, d[k]);
        }
        return;
    }
    u8 outcome[3][256];
    for (int k = 0; k < 3; ++k)
        for (u32 old = 0; old < 256; ++old)
            outcome[k][old] = blend(k, old);
    for (i32 y = area.top; y < area.bottom; ++y)
    {
        u8* d = target.ImageRow(static_cast<u32>(y)) + std::size_t{4} * static_cast<u32>(area.left);
        for (i32 x = area.left; x < area.right; ++x, d += 4)
        {
            d[0] = outcome[0][d[0]];
            d[1] = outcome[1][d[1]];
            d[2] = outcome[2][d[2]];
        }
    }
}

void CCDrawContext::DrawBitmap(CCBitmap* bitmap, const CCPoint& dest, const CCPoint& src, const CCPoint& size)
{
    if (!bitmap)
        return;
    // A size.x of 0 selects the whole bitmap in both dimensions, whatever size.y holds.
    const i64 w = size.x == 0 ? i64{bitmap->width} : i64{size.x};
    const i64 h = size.x == 0 ? i64{bitmap->height} : i64{size.y};
    if (w <= 0 || h <= 0)
        return;

    // Work in 64 bits: a far destination plus a large size must not wrap.
    i64 left = dest.x, top = dest.y, right = dest.x + w, bottom = dest.y + h;
    // A rect wholly outside the clip is rejected before any clamping.
    if (!(bottom > clip.top && top < clip.bottom && left < clip.right && clip.left < right))
        return;
    left = std::max<i64>({left, clip.left, bounds.left});
    top = std::max<i64>({top, clip.top, bounds.top});
    right = std::min<i64>({right, clip.right, bounds.right});
    bottom = std::min<i64>({bottom, clip.bottom, bounds.bottom});

    // The source moves by as much as the clip moved the destination: dest.x −10 with the clip at 0
    // gives left 0 and sx 10.
    i64 sx = i64{src.x} + left - dest.x;
    i64 sy = i64{src.y} + top - dest.y;
    // A negative source origin would read before the image, so the destination shifts by the same
    // amount: src.x −5 at left 20 gives left 25 and sx 0.
    if (sx < 0)
    {
        left -= sx;
        sx = 0;
    }
    if (sy < 0)
    {
        top -= sy;
        sy = 0;
    }
    // This keeps the draw to the source's remaining pixels: a bitmap 100 wide read from sx 90
    // gives at most 10 columns.
    right = std::min<i64>(right, left + (i64{bitmap->width} - sx));
    bottom = std::min<i64>(bottom, top + (i64{bitmap->height} - sy));
    if (right <= left || bottom <= top)
        return;

    BlitToTarget(bitmap,
                 CCRect{static_cast<i32>(left), static_cast<i32>(top), static_cast<i32>(right),
                        static_cast<i32>(bottom)},
                 CCPoint{static_cast<i32>(sx), static_cast<i32>(sy)});
}

void CCDrawContext::BlitToTarget(CCBitmap* bitmap, const CCRect& targetRect, const CCPoint& sourcePoint)
{
    if (!target.valid || !target.pixels || !bitmap->valid || !bitmap->pixels || alpha == 0)
        return;
    // With targetRect 0–100 by 0–100 and hidden x 20–40, y 30–60, the parts are y 0–30 and y
    // 60–100 at full width, then x 0–20 and x 40–100 for y 30–60.
    const CCRect hidden = covered.Width() > 0 && covered.Height() > 0 && covered.Overlaps(targetRect)
                              ? covered.Intersect(targetRect)
                              : CCRect{0, 0, 0, 0};
    if (hidden.Width() <= 0 || hidden.Height() <= 0)
    {
        CCBitmap::Blit(&target, bitmap, targetRect, sourcePoint, alpha, tint);
        return;
    }
    // The bands above and below the hidden part, then its left and right.
    const CCRect parts[4] = {{targetRect.left, targetRect.top, targetRect.right, hidden.top},
                             {targetRect.left, hidden.bottom, targetRect.right, targetRect.bottom},
                             {targetRect.left, hidden.top, hidden.left, hidden.bottom},
                             {hidden.right, hidden.top, targetRect.right, hidden.bottom}};
    for (const CCRect& part : parts)
        if (part.Width() > 0 && part.Height() > 0)
            CCBitmap::Blit(&target, bitmap, part,
                           {sourcePoint.x + part.left - targetRect.left, sourcePoint.y + part.top - targetRect.top},
                           alpha, tint);
}

void CCDrawContext::DrawStripFrame(CCImageStrip* strip, const CCPoint& dest, u32 frame)
{
    // A strip without frames, or with frames 0 pixels wide, would otherwise fall back to the
    // whole-bitmap size of DrawBitmap.
    if (!strip || strip->frameCount == 0 || strip->frameWidth == 0)
        return;
    // A frame past the end is clamped to the last one: with 5 frames, frame 9 draws frame 4.
    const u16 index = std::min<u16>(static_cast<u16>(frame), static_cast<u16>(strip->frameCount - 1));
    // The frame's source column is index times frameWidth: index 4 with frames 16 wide starts at x
    // 64.
    DrawBitmap(strip, dest, CCPoint{i32{index} * strip->frameWidth, 0},
               CCPoint{strip->frameWidth, static_cast<i32>(strip->height)});
}
