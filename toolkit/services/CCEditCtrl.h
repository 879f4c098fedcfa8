#pragma once

#include "toolkit/text/CCEditText.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCPageObject;

// The platform's single-line text field laid over the window. The host installs
// the real one; without it no field is made and editing ends in a cancel.
class CCNativeEditFields
{
public:
    virtual ~CCNativeEditFields() = default;
    // rect holds window coordinates; alignment is the owner's text alignment code.
    virtual void* Create(void* nativeWindow, const CCRect& rect, const char* text, u32 alignment, class CCEditCtrl* ctrl) = 0;
    // The field's text as UTF-8, or null.
    virtual const char* GetText(void* field) = 0;
    virtual void Destroy(void* field) = 0;

    static CCNativeEditFields* Get();
    static void Set(CCNativeEditFields* fields);
};

// A short-lived in-place editor over a text control. Reports the cleaned text
// to its owner once as CCMSG_EDIT_COMMIT, or CCMSG_EDIT_CANCEL when nothing
// usable was typed.
class CCEditCtrl
{
public:
    static constexpr u32 kTextSize = CCEDIT_TEXT_SIZE;
    static constexpr i32 kMinWidth = 16;
    static constexpr i32 kMinHeight = 13;

    CCEditCtrl(u32 id, const CCRect& rect, CCPageObject* owner, const char* text, u16 maxLen, u8 password);
    virtual ~CCEditCtrl();
    CCEditCtrl(const CCEditCtrl&) = delete;
    CCEditCtrl& operator=(const CCEditCtrl&) = delete;

    bool Commit();
    void Close();
    // The owner is going away: nothing may be delivered to it any more.
    void Detach() { owner = nullptr; }

    char text[kTextSize] = {};
    char buffer[kTextSize] = {};
    u16 maxLen;
    u8 closed = 0;
    CCPageObject* owner;
    u32 id;
    u8 committed = 0;
    u8 password;
    void* nativeField = nullptr;
};
