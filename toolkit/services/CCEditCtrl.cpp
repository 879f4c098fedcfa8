/*
 * Opens an in-place text field over an owner page object, becomes the page manager's edit control,
 * and reports to the owner once. Commit cleans the native field's text and sends
 * CCMSG_EDIT_COMMIT. A control destroyed without a commit sends CCMSG_EDIT_CANCEL from its
 * destructor. Close commits and then destroys the native field, using the factory the host
 * installed through CCNativeEditFields::Set.
 */
#include "toolkit/services/CCEditCtrl.h"

#include <cstring>

#include "toolkit/text/CCEditText.h"
#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCPageManager.h"

namespace {

CCNativeEditFields* installedFields = nullptr;

}

CCNativeEditFields* CCNativeEditFields::Get()
{
    return installedFields;
}

void CCNativeEditFields::Set(CCNativeEditFields* fields)
{
    installedFields = fields;
}

CCEditCtrl::CCEditCtrl(u32 id, const CCRect& rect, CCPageObject* owner, const char* initial, u16 maxLen, u8 password)
    : maxLen(maxLen), owner(owner), id(id), password(password)
{
    if (initial != nullptr)
    {
        // The initial text is cut to kTextSize - 1 bytes so the NUL always fits.
        const size_t n = strnlen(initial, kTextSize - 1);
        std::memcpy(text, initial, n);
        text[n] = '\0';
    }

    CCRect fieldRect = rect;
    // A smaller rect is grown from its top-left corner to at least 16 by 13.
    if (fieldRect.Width() < kMinWidth)
        fieldRect.right = fieldRect.left + kMinWidth;
    if (fieldRect.Height() < kMinHeight)
        fieldRect.bottom = fieldRect.top + kMinHeight;

    CCPageManager* manager = owner != nullptr ? owner->GetManager() : nullptr;
    if (manager == nullptr)
        return;
    if (CCNativeEditFields* fields = CCNativeEditFields::Get(); fields != nullptr && manager->nativeWindow != nullptr)
        nativeField = fields->Create(manager->nativeWindow, fieldRect, text, owner->alignment, this);
    manager->CloseEditControl();
    manager->editControl = this;
}

CCEditCtrl::~CCEditCtrl()
{
    if (nativeField != nullptr)
        if (CCNativeEditFields* fields = CCNativeEditFields::Get())
            fields->Destroy(nativeField);
    if (!committed && owner != nullptr)
    {
        CCMsg cancel(CCMSG_EDIT_CANCEL, id);
        owner->Deliver(&cancel);
    }
}

bool CCEditCtrl::Commit()
{
    if (committed || owner == nullptr)
        return true;
    CCNativeEditFields* fields = CCNativeEditFields::Get();
    const char* typed = nativeField != nullptr && fields != nullptr ? fields->GetText(nativeField) : nullptr;
    // Empty or all-space text, or no native field, leaves committed at 0 and still returns true,
    // so the destructor later sends the cancel.
    if (!CCEditText::Clean(typed != nullptr ? typed : "", maxLen, buffer))
        return true;
    std::memcpy(text, buffer, sizeof text);
    CCMsg commit(CCMSG_EDIT_COMMIT, id, text);
    owner->Deliver(&commit);
    committed = 1;
    return true;
}

void CCEditCtrl::Close()
{
    if (closed)
        return;
    // closed is set before Commit, so a repeated Close returns at once and never commits twice.
    closed = 1;
    Commit();
    if (nativeField != nullptr)
    {
        if (CCNativeEditFields* fields = CCNativeEditFields::Get())
            fields->Destroy(nativeField);
        nativeField = nullptr;
    }
}
