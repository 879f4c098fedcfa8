#include "editor/SaveFileExtension.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "device/Rq5ProcessHost.h"
#include "toolkit/services/CCSystem.h"

namespace
{
// The extensions of "*.a,*.b" with their dots; other masks have none.
std::vector<std::string> Extensions(const std::string& patterns)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= patterns.size())
    {
        size_t end = patterns.find(',', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string mask = patterns.substr(start, end - start);
        if (mask.size() > 2 && mask.compare(0, 2, "*.") == 0 && mask.find_first_of("*?[", 1) == std::string::npos)
            out.push_back(mask.substr(1));
        start = end + 1;
    }
    return out;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// As the chooser's filter matches: without regard to letter case.
bool EndsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    const size_t offset = text.size() - end.size();
    for (size_t i = 0; i < end.size(); ++i)
        if (AsciiLower(text[offset + i]) != AsciiLower(end[i]))
            return false;
    return true;
}

// The longest name, in bytes, the folder's file system takes.
size_t NameLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}
}

bool SettleChosenSaveName(char* path, const std::string& patterns)
{
    const std::string chosen(path, ::strnlen(path, RQ5_PATH_BUFFER_SIZE));
    const size_t slash = chosen.rfind('/');
    const std::string name = chosen.substr(slash + 1);
    if (name.empty())
        return true;

    std::string target = chosen;
    std::string targetName = name;
    const std::vector<std::string> extensions = Extensions(patterns);
    bool named = extensions.empty();
    for (const std::string& extension : extensions)
        named = named || EndsWith(name, extension);
    path[0] = '\0';
    if (!named)
    {
        const std::string& extension = extensions.front();
        const std::string added = name.back() == '.' ? extension.substr(1) : extension;
        target += added;
        targetName += added;
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : chosen.substr(0, slash);
        if (targetName.size() > NameLimit(folder))
        {
            const std::string message =
                "This file name is too long once \"" + extension + "\" is added.\n\nPlease choose a shorter name.";
            CCSystem::ShowError(message.c_str());
            return false;
        }
    }
    if (target.size() + 1 > RQ5_PATH_BUFFER_SIZE)
        return false;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0)
    {
        const std::string question = "\"" + targetName + "\" already exists. Do you want to replace it?";
        if (!CCSystem::AskYesNo(question.c_str()))
            return false;
    }
    std::memcpy(path, target.c_str(), target.size() + 1);
    return true;
}
