/*
 * Draws an on/off button as frame 0 or frame 1 of its strip, tinted while hovered when a hover
 * tint is set.
 */
#include "toolkit/controls/CSimpleButton.h"

#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCTintScope.h"

CSimpleButton::CSimpleButton(u32 id, const CCRect& rect, u32 stripId, u32 mode, i32 value, u8 hasAlpha,
                             CCPageObject* owner, u16 groupMask)
    : CCOnOffButton(id, rect, stripId, mode, value, hasAlpha, owner, groupMask)
{
}

CSimpleButton::~CSimpleButton() = default;

void CSimpleButton::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown() || strip == nullptr)
        return;
    // Any nonzero value shows frame 1.
    const u32 frame = value != 0 ? 1 : 0;
    // The tint scope wraps only this draw call.
    if (hovered && CCTintIsSet(hoverTint))
    {
        CCTintScope tint(ctx, hoverTint);
        ctx->DrawStripFrame(strip, {rect.left, rect.top}, frame);
        return;
    }
    ctx->DrawStripFrame(strip, {rect.left, rect.top}, frame);
}
