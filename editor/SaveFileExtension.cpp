/*
 * Settles a name chosen in a save dialog before anything is written. SettleChosenSaveName splits
 * the path at its last slash, reads the wanted extensions from the chooser's masks through
 * Extensions, keeps or adds one of them, checks the result against NameLimit and the path buffer,
 * and asks before replacing an existing file. Each refusal shows a message through Refuse, and
 * path is emptied early, so every false return leaves it empty.
 */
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
    // The <= reads the mask after the last comma, and an empty patterns string yields one empty
    // mask, which is skipped; for example, "*.Rq5_midi,*.*" gives only ".Rq5_midi", because the
    // second mask holds another star.
    while (start <= patterns.size())
    {
        size_t end = patterns.find(',', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string mask = patterns.substr(start, end - start);
        // The size above 2 rules out a bare "*.".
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
    // pathconf gives -1 when it has no limit or fails, and NAME_MAX is used then.
    return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// A refusal the user reads before choosing again.
bool Refuse(const std::string& message)
{
    CCSystem::ShowError(message.c_str());
    return false;
}
}

bool SettleChosenSaveName(char* path, const std::string& patterns)
{
    // strnlen stops at the buffer's end even when no NUL is found in it.
    const std::string chosen(path, ::strnlen(path, RQ5_PATH_BUFFER_SIZE));
    const size_t slash = chosen.rfind('/');
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole text is the name; a
    // path ending in a slash gives an empty name and is left unchanged.
    const std::string name = chosen.substr(slash + 1);
    if (name.empty())
        return true;

    const std::string folderPath = chosen.substr(0, slash + 1);
    std::string targetName = name;
    const std::vector<std::string> extensions = Extensions(patterns);
    // Cleared before any refusal, so each false return leaves it empty; a successful return writes
    // it again at the end.
    path[0] = '\0';
    if (!extensions.empty())
    {
        // A name that ends in the extension has it, whatever dots were typed after it.
        const std::string trimmed = name.substr(0, name.find_last_not_of('.') + 1);
        const std::string* present = nullptr;
        for (const std::string& extension : extensions)
            if (present == nullptr && EndsWith(trimmed, extension))
                present = &extension;
        // With none present, the first pattern's extension is the one added.
        const std::string& extension = present != nullptr ? *present : extensions.front();
        // Nothing but dots before the extension makes a hidden file, or none.
        const std::string stem = present != nullptr ? trimmed.substr(0, trimmed.size() - present->size()) : trimmed;
        // For example, "..Rq5_midi" leaves the stem ".." and "." leaves "", and both are refused.
        if (stem.find_first_not_of('.') == std::string::npos)
            return Refuse("This file has no name before \"" + extension +
                          "\", so Load would not list it.\n\nPlease type a name for the file.");
        if (present != nullptr)
            targetName = trimmed;
        else
        {
            // "song" becomes "song.Rq5_midi", and "song." becomes the same without doubling the
            // dot.
            targetName += name.back() == '.' ? extension.substr(1) : extension;
            // The folder that pathconf asks about: "." when there is no slash, "/" when the name
            // sits at the root.
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : chosen.substr(0, slash);
            if (targetName.size() > NameLimit(folder))
                return Refuse("This file name is too long once \"" + extension +
                              "\" is added.\n\nPlease choose a shorter name.");
            // The + 1 is the terminating NUL.
            if (folderPath.size() + targetName.size() + 1 > RQ5_PATH_BUFFER_SIZE)
                return Refuse("This file's path is too long once \"" + extension +
                              "\" is added.\n\nPlease choose a shorter name or another folder.");
        }
    }
    const std::string target = folderPath + targetName;
    // This also covers names that kept their extension and so skipped the checks above.
    if (target.size() + 1 > RQ5_PATH_BUFFER_SIZE)
        return false;
    struct stat st;
    // lstat counts a symbolic link as an existing file even when its target is missing.
    if (::lstat(target.c_str(), &st) == 0)
    {
        const std::string question = "\"" + targetName + "\" already exists. Do you want to replace it?";
        if (!CCSystem::AskYesNo(question.c_str()))
            return false;
    }
    // Fits, since the size check above passed.
    std::memcpy(path, target.c_str(), target.size() + 1);
    return true;
}
