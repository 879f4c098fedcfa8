/*
 * Copies a chosen path into the fixed chooser buffer only when it fits whole, emptying the buffer
 * first so that an empty path or one that is too long leaves no old text behind.
 */
#include "editor/app/ChosenPath.h"

#include <cstring>

bool CopyChosenPath(const std::string& fullPath, char* path)
{
    path[0] = '\0';
    if (fullPath.empty() || fullPath.size() + 1 > RQ5_PATH_BUFFER_SIZE)
        return false;
    std::memcpy(path, fullPath.c_str(), fullPath.size() + 1);
    return true;
}
