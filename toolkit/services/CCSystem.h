#pragma once

#include "toolkit/core/CCTypes.h"

class CCAlertResponder;

constexpr u32 CCSYSTEM_FOLDER_SIZE = 256;

// The toolkit's services over the platform: modal alerts, opening a web
// address, the user's application-support folder. Main thread only.
class CCSystem
{
public:
    // Runs a modal wait: true when the user chose "Yes". Without a responder
    // nothing can be asked, which counts as "No".
    static bool AskYesNo(const char* text);
    static void ShowError(const char* text);
    static void OpenURL(const char* url);
    // Domain 0 (the current user) only: the folder's path, created when
    // missing, in a buffer of CCSYSTEM_FOLDER_SIZE bytes; empty on failure.
    static bool GetAppSupportFolder(i32 domain, char* buffer, bool trailingSlash);

    // The responder stays the caller's; null removes it.
    static void SetAlertResponder(CCAlertResponder* responder);
};
