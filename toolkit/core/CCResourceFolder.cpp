/*
 * Finds the resource folder. A path injected by tests comes first, then the Resources folder
 * beside the executable, then the installed share folder.
 */
#include "toolkit/core/CCResourceFolder.h"

#include <sys/stat.h>

#include "platform/ExecutableFolder.h"

namespace
{
std::string injectedFolder;

bool IsDirectory(const std::string& path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string CCGetResourceFolder()
{
    // An injected folder is returned without checking that it exists.
    if (!injectedFolder.empty())
        return injectedFolder;
    const std::string exeFolder = ExecutableFolder();
    // Without the executable's folder no relative path can be formed, so the result is empty.
    if (exeFolder.empty())
        return {};
    if (IsDirectory(exeFolder + "/Resources"))
        return exeFolder + "/Resources";
    const std::string installed = exeFolder + "/../share/rq5";
    if (IsDirectory(installed))
        return installed;
    return {};
}

void CCSetResourceFolder(const std::string& folder) { injectedFolder = folder; }
