#pragma once

#include <string>

#include "device/Rq5ProcessHost.h"

// Puts a chosen file's full path (UTF-8) into a chooser's path buffer of
// RQ5_PATH_BUFFER_SIZE bytes. A path that does not fit with its terminating
// NUL is not cut: the buffer is left empty and the choice counts as cancelled.
bool CopyChosenPath(const std::string& fullPath, char* path);
