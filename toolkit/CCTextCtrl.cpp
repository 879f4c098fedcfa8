/*
 * Builds the text control, and SetText copies at most maxLength characters, capped at 255 by the
 * buffer size, always ending the copy with a terminating null.
 */
#include "toolkit/CCTextCtrl.h"

#include <algorithm>
#include <cstring>

CCTextCtrl::CCTextCtrl(u32 id, const CCRect& rect, CCPageObject* owner, u16 groupMask)
    : CControl(id, rect, 0, 0, 0, owner, groupMask)
{
}

void CCTextCtrl::SetText(const char* newText, bool redraw)
{
    const size_t limit = std::min<size_t>(maxLength, sizeof text - 1);
    const size_t n = newText != nullptr ? strnlen(newText, limit) : 0;
    if (n > 0)
        std::memcpy(text, newText, n);
    text[n] = '\0';
    if (redraw)
        Invalidate(true);
}
