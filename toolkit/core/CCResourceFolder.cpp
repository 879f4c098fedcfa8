#include "toolkit/core/CCResourceFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace
{
std::string injectedFolder;

bool IsDirectory(const std::string& path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

std::string CCGetResourceFolder()
{
    if (!injectedFolder.empty())
        return injectedFolder;
    const std::string exeFolder = ExecutableFolder();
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
