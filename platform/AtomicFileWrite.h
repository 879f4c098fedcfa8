#pragma once

#include <cstddef>

// Replaces the file at path with size bytes of data, or leaves it as it was:
// the bytes go to a new file under a random name in the same folder, which is
// synced and then renamed over path; every step works through one descriptor
// of the folder, so a folder renamed meanwhile keeps no stray file. An existing
// file keeps its mode and, where allowed, its owner. A symbolic link is written
// through (a dangling one creates its target) only where the kernel's
// protected-symlinks rule would follow it: the link is the caller's or its
// folder's owner's, or the folder is not both sticky and world-writable.
// Another user's link in a shared folder such as /tmp, and an existing file the
// caller may not write, are refused with EACCES. Returns 0, or the errno of the
// step that failed, having removed the new file.
int AtomicFileWrite(const char* path, const void* data, size_t size);
