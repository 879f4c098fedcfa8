#include "editor/UdevRulePath.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/ExecutableFolder.h"

namespace
{
constexpr const char* kRuleName = "70-rq5-velvaneth.rules";

// The path without "..", links resolved: what the user copies must name the
// file wherever the command is typed. Empty unless a regular file is there.
std::string ExistingFile(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return {};
    struct stat st;
    if (::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return resolved;
}
}

std::string UdevRulePathFor(const std::string& executableFolder)
{
    if (executableFolder.empty())
        return {};
    for (const char* place : {"/../lib/udev/rules.d/", "/../resources/linux/"})
    {
        const std::string path = ExistingFile(executableFolder + place + kRuleName);
        if (!path.empty())
            return path;
    }
    return {};
}

std::string DefaultUdevRulePath() { return UdevRulePathFor(ExecutableFolder()); }
