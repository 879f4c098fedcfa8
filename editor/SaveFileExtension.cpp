#include "editor/SaveFileExtension.h"

#include <sys/stat.h>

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

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}

bool GiveChosenNameItsExtension(char* path, const std::string& patterns)
{
    const std::string chosen(path, ::strnlen(path, RQ5_PATH_BUFFER_SIZE));
    const std::string name = chosen.substr(chosen.rfind('/') + 1);
    const std::vector<std::string> extensions = Extensions(patterns);
    if (name.empty() || extensions.empty())
        return true;
    for (const std::string& extension : extensions)
        if (EndsWith(name, extension))
            return true;

    const std::string extended = chosen + extensions.front();
    path[0] = '\0';
    if (extended.size() + 1 > RQ5_PATH_BUFFER_SIZE)
        return false;
    struct stat st;
    if (::lstat(extended.c_str(), &st) == 0)
    {
        const std::string question =
            "\"" + name + extensions.front() + "\" already exists. Do you want to replace it?";
        if (!CCSystem::AskYesNo(question.c_str()))
            return false;
    }
    std::memcpy(path, extended.c_str(), extended.size() + 1);
    return true;
}
