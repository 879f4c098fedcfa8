#pragma once

#include <cstddef>

// Replaces the file at path with size bytes of data, or leaves it as it was:
// the bytes go to a new file in the same folder, which is synced and then
// renamed over path. An existing file keeps its mode and, where allowed, its
// owner; a symbolic link is written through. Returns 0, or the errno of the
// step that failed, having removed the new file.
int AtomicFileWrite(const char* path, const void* data, size_t size);
