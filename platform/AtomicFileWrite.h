#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Replaces the file at path with size bytes of data, or leaves it as it was:
// the bytes go to a new file under a random name in the same folder, which is
// synced and then renamed over path; every step works through one descriptor
// of the folder, so a folder renamed meanwhile keeps no stray file. The new
// file is the caller's alone until its contents are written; just before the
// rename it takes the existing file's mode and access list and, where allowed,
// its owner and group (the group alone where only that may be kept), or for a
// file not there yet the mode creating it gives. Where the file system will not
// set a mode, the new file keeps its own if that gives no one more. An existing
// file whose owner and group the new one could keep neither of stays its
// owner's: the new file is dropped and the data written over the old one
// instead (not followed if it became a link, cut to size afterwards, synced),
// so a failure there may leave it part written. A symbolic link is written
// through (a dangling one creates its target) only where the kernel's
// protected-symlinks rule would follow it: the link is the caller's or its
// folder's owner's, or the folder is not both sticky and world-writable.
// Another user's link in a shared folder such as /tmp, and an existing file the
// caller may not write, are refused with EACCES. Returns 0, or the errno of the
// step that failed, having removed the new file.
// created, where given, is called with the new file's name in the folder as
// soon as the file exists, before anything is written to it.
using NewFileObserver = std::function<void(const std::string& name)>;
int AtomicFileWrite(const char* path, const void* data, size_t size, const NewFileObserver& created = {});
