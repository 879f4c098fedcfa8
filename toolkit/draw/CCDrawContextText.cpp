/*
 * Passes text drawing to the font; with a null font nothing is drawn.
 */
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFont.h"

void CCDrawContext::DrawText(CCFont* font, const char* text, const CCRect& rect, u32 align)
{
    if (font)
        font->DrawText(this, text, rect, align);
}
