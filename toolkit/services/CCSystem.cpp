#include "toolkit/services/CCSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/UrlOpener.h"
#include "platform/UserFolders.h"
#include "toolkit/services/CCAlertResponder.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/core/CCStringRegistry.h"

namespace
{
CCAlertResponder* alertResponder = nullptr;

// An alert looks up its icon by the bundle and the icon's name, in that order.
// Our alerts show the framework's own icons, but the lookup still reads both
// keys: a key read before the application set it stays empty for the run, as
// it would with the icon shown.
void LookUpAlertIcon()
{
    CCStringRegistry::Get(CCSTR_BUNDLE_ID);
    CCStringRegistry::Get(CCSTR_ALERT_ICON);
}

UrlOpener& Opener()
{
    static UrlOpener opener;
    return opener;
}
}

void CCSystem::SetAlertResponder(CCAlertResponder* responder)
{
    alertResponder = responder;
}

bool CCSystem::AskYesNo(const char* text)
{
    LookUpAlertIcon();
    if (alertResponder == nullptr)
        return false;
    CCModalScope modal;
    return alertResponder->AskYesNo(text != nullptr ? text : "");
}

void CCSystem::ShowError(const char* text)
{
    LookUpAlertIcon();
    if (alertResponder == nullptr)
    {
        std::fprintf(stderr, "Error! %s\n", text != nullptr ? text : "");
        return;
    }
    CCModalScope modal;
    alertResponder->ShowError(text != nullptr ? text : "");
}

void CCSystem::OpenURL(const char* url)
{
    Opener().Open(url);
}

bool CCSystem::GetAppSupportFolder(i32 domain, char* buffer, bool trailingSlash)
{
    if (buffer == nullptr)
        return false;
    buffer[0] = '\0';
    if (domain != 0)
        return false;
    std::string folder = UserDataFolder();
    if (folder.empty() || !MakeFolderPath(folder))
        return false;
    if (trailingSlash)
        folder += '/';
    if (folder.size() + 1 > CCSYSTEM_FOLDER_SIZE)
        return false;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}
