/*
 * Finds the user's home, config and data folders and creates or checks folders on disk.
 * Environment values count only when they are absolute paths. The home then falls back to the
 * password database, and the config and data folders fall back to fixed paths under the home. Each
 * lookup returns an empty string when nothing is known, so the config and data folders are empty
 * whenever the home is.
 */
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    // A relative or empty value counts as unset, so the caller falls back as if the variable were
    // missing.
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

std::string UnderHome(const char* relative)
{
    const std::string home = UserHomeFolder();
    return home.empty() ? std::string() : home + relative;
}
}

std::string UserHomeFolder()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    // sysconf gives -1 when the system sets no limit; the buffer then takes 16384 bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw{};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string UserConfigFolder()
{
    const std::string xdg = AbsoluteEnv("XDG_CONFIG_HOME");
    return xdg.empty() ? UnderHome("/.config") : xdg;
}

std::string UserDataFolder()
{
    const std::string xdg = AbsoluteEnv("XDG_DATA_HOME");
    return xdg.empty() ? UnderHome("/.local/share") : xdg;
}

bool MakeFolderPath(const std::string& folder)
{
    if (folder.empty() || folder[0] != '/')
        return false;
    std::size_t pos = 0;
    while (pos != std::string::npos)
    {
        // For "/a/b" the loop makes "/a", then "/a/b", since a missing slash gives npos and substr
        // takes the whole string; EEXIST lets parents that already exist pass.
        pos = folder.find('/', pos + 1);
        const std::string partial = folder.substr(0, pos);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st{};
    // A plain file at the path also gives EEXIST, so only this stat proves a folder is there.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExistingFolderOrHome(const std::string& folder)
{
    struct stat st{};
    if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return folder;
    return UserHomeFolder();
}
