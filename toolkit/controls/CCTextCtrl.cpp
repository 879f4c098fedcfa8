/*
 * Shows text from a fixed char buffer over a capped background and, when editable, opens an edit
 * control on a press. A commit comes back as CCMSG_EDIT_COMMIT: the text is stored, then handed to
 * the linked control or to this control's own value. Where the parameter table has the id, the
 * parameter's display text replaces the typed text. A cancel goes to the linked control, or else
 * to the owner or up through the parents.
 */
#include "toolkit/controls/CCTextCtrl.h"

#include <algorithm>
#include <cstring>

#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/draw/CCCappedBackground.h"
#include "toolkit/services/CCCursorKind.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/services/CCEditCtrl.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/text/CCTextCopy.h"
#include "toolkit/draw/CCTintScope.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
constexpr u32 kDisplayTextBytes = 128;

bool Encloses(const CCRect& outer, const CCRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
} // namespace

CCTextCtrl::CCTextCtrl(u32 id, const CCRect& rect, u32 backgroundId, CCPageObject* owner, u16 groupMask)
    : CControl(id, rect, 0, 0, 0, owner, groupMask)
{
    CCSetBackgroundImage(this, backgroundId);
}

CCTextCtrl::CCTextCtrl(u32 id, const CCRect& rect, CCPageObject* owner, u16 groupMask)
    : CCTextCtrl(id, rect, 0, owner, groupMask)
{
}

CCTextCtrl::~CCTextCtrl() = default;

void CCTextCtrl::SetText(const char* newText, bool redraw)
{
    // One byte is kept for the terminator. With maxLength 8, "frequency" is stored as "frequenc";
    // a null pointer stores the empty text.
    const size_t limit = std::min<size_t>(maxLength, sizeof text - 1);
    const size_t n = newText != nullptr ? strnlen(newText, limit) : 0;
    if (n > 0)
        std::memcpy(text, newText, n);
    text[n] = '\0';
    if (redraw)
        Invalidate(true);
}

void CCTextCtrl::GetText(char* buffer, u32 size) { CCCopyText(buffer, size, text); }

// Only an editable control can be hit.
bool CCTextCtrl::HitTest(const CCPoint& p) { return editable && CControl::HitTest(p); }

u32 CCTextCtrl::GetCursor(const CCPoint& p) { return rect.Contains(p) ? CCCURSOR_KIND_POINTING_HAND : 0; }

void CCTextCtrl::ShowDisplayText(u32 index)
{
    // The buffer starts zeroed and its last byte is forced to the terminator, so the copy stays
    // within 128 bytes whatever the table writes.
    char display[kDisplayTextBytes] = {};
    if (PARAMETER_TABLE* table = GetParameterTable())
        table->GetDisplayText(index, display, 0, 0);
    display[sizeof display - 1] = '\0';
    CCCopyText(text, sizeof text, display);
}

bool CCTextCtrl::OnMouse(CCMouseMsg* msg)
{
    if (msg->code != CCMSG_MOUSE_DOWN || !enabled || !IsVisibleAndShown() || !editable)
        return false;
    // A control not wholly inside its parent's rectangle, or a press outside its own rectangle,
    // opens no editor.
    if (parent == nullptr || !Encloses(parent->rect, rect) || !rect.Contains({msg->x, msg->y}))
        return false;
    // The page manager takes the edit control; without one nothing could ever close it.
    if (GetManager() == nullptr)
        return false;
    // With a linked control, the edit takes the linked control's id, so the commit's msg->id
    // matches linkedControl->id below.
    const u32 editId = linkedControl != nullptr ? linkedControl->id : id;
    new CCEditCtrl(editId, rect, this, text, static_cast<u16>(maxLength), 0);
    return true;
}

bool CCTextCtrl::OnMessage(CCMsg* msg)
{
    switch (msg->code)
    {
    case CCMSG_EDIT_COMMIT:
        CCCopyText(text, sizeof text, msg->text);
        if (linkedControl != nullptr)
        {
            // The linked control takes the text as its value only when the commit carries its id.
            if (msg->id == linkedControl->id)
                linkedControl->SetValueFromText(id, text, true);
            // With forwardCommit, the linked control gets the text and no display text is looked
            // up.
            if (forwardCommit)
                linkedControl->OnLinkedTextCommit(id, text);
            else if (PARAMETER_TABLE* table = GetParameterTable(); table != nullptr && table->Get(linkedControl->id))
                ShowDisplayText(linkedControl->id);
        }
        else if (msg->id == id)
        {
            SetValueFromText(id, text, false);
            if (PARAMETER_TABLE* table = GetParameterTable(); table != nullptr && table->Get(id))
                ShowDisplayText(id);
        }
        Invalidate(true);
        return true;
    case CCMSG_EDIT_CANCEL:
        if (linkedControl != nullptr)
        {
            // The linked control sees the cancel first; the cancel is then reported as not
            // handled.
            linkedControl->OnMessage(msg);
            return false;
        }
        if (owner != nullptr)
            SendToOwner(msg);
        else
            SendToParents(msg);
        return true;
    case CCMSG_SET_VALUE:
        // A pushed value is not applied here; it only refreshes the shown text from the table
        // under this control's own id.
        if (GetParameterTable() != nullptr)
            ShowDisplayText(id);
        Invalidate(true);
        return true;
    default:
        return false;
    }
}

void CCTextCtrl::DrawControl(CCDrawContext* ctx)
{
    if (background != nullptr)
    {
        // The hover tint covers only the background; the scope ends before the text is drawn.
        if (hovered && CCTintIsSet(hoverTint))
        {
            CCTintScope tint(ctx, hoverTint);
            CCDrawCappedBackground(ctx, background, rect, rightCap);
        }
        else
        {
            CCDrawCappedBackground(ctx, background, rect, rightCap);
        }
    }
    if (GetFont() != nullptr)
        ctx->DrawText(GetFont(), text, rect, alignment);
}
