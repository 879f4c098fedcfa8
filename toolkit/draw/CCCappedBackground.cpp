/*
 * Draws a background bitmap into a rect through the context: whole when the rect is at least as
 * wide as the image, otherwise as the image's first w − cap columns at the rect's left plus its
 * last cap columns flush with the rect's right edge.
 */
#include "toolkit/draw/CCCappedBackground.h"

#include <algorithm>

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCDrawContext.h"

void CCDrawCappedBackground(CCDrawContext* ctx, CCBitmap* image, const CCRect& rect, u32 capWidth)
{
    if (image == nullptr)
        return;
    const i32 w = rect.right - rect.left;
    const i32 h = rect.bottom - rect.top;
    const i32 imageWidth = static_cast<i32>(image->width);
    if (w >= imageWidth)
    {
        // A size of {0, 0} makes DrawBitmap take the whole image, which it then clips to the
        // context.
        ctx->DrawBitmap(image, {rect.left, rect.top}, {0, 0}, {0, 0});
        return;
    }
    // A zero width would mean "the whole image" to DrawBitmap, so empty pieces are skipped.
    const i32 cap = static_cast<i32>(std::min<u32>(capWidth, static_cast<u32>(std::max(w, 0))));
    // Image 200 wide, rect 120 wide, cap 16: columns 0–103 fill the first 104 columns, and columns
    // 184–199 fill the last 16.
    if (w - cap > 0 && h > 0)
        ctx->DrawBitmap(image, {rect.left, rect.top}, {0, 0}, {w - cap, h});
    if (cap > 0 && h > 0)
        ctx->DrawBitmap(image, {rect.right - cap, rect.top}, {imageWidth - cap, 0}, {cap, h});
}
