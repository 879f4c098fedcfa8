/*
 * Draws a stored string over an optional background image. The text is kept as a std::string of
 * any length, and GetText copies it into the caller's buffer through CCCopyText.
 */
#include "toolkit/controls/CCStaticTextCtrl.h"

#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCTextCopy.h"

CCStaticTextCtrl::CCStaticTextCtrl(u32 id, const CCRect& rect, CCFont* font, u32 backgroundId, CCPageObject* owner,
                                   u16 groupMask)
    : CControl(id, rect, 0, 0, 0, owner, groupMask)
{
    CCSetBackgroundImage(this, backgroundId);
    if (font != nullptr)
        SetFont(font);
}

CCStaticTextCtrl::~CCStaticTextCtrl() = default;

void CCStaticTextCtrl::SetText(const char* newText)
{
    // The control is redrawn even when the text has not changed.
    text = newText != nullptr ? newText : "";
    Invalidate(true);
}

void CCStaticTextCtrl::GetText(char* buffer, u32 size) { CCCopyText(buffer, size, text.c_str()); }

void CCStaticTextCtrl::DrawControl(CCDrawContext* ctx)
{
    if (background != nullptr)
        ctx->DrawBitmap(background, {rect.left, rect.top}, {0, 0}, {0, 0});
    if (GetFont() != nullptr)
        ctx->DrawText(GetFont(), text.c_str(), rect, alignment);
}
