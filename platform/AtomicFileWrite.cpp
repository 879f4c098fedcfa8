#include "platform/AtomicFileWrite.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/FileDescriptor.h"

namespace
{
// As many links in a row as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;
// A random name is taken only by someone who lists the folder and races us.
constexpr int kNameAttempts = 100;
constexpr size_t kRandomLetters = 12;

// The file a write lands in: its folder, opened once, and its name there.
struct Destination
{
    FileDescriptor folder;
    bool folderSyncable = false;
    std::string name;
};

// A folder that may be written but not listed can still be worked in; it only
// cannot be synced.
int OpenFolder(int base, const std::string& folder, Destination& out)
{
    out.folder = FileDescriptor(::openat(base, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    out.folderSyncable = out.folder.IsValid();
    if (!out.folder.IsValid() && errno == EACCES)
        out.folder = FileDescriptor(::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return out.folder.IsValid() ? 0 : errno;
}

// The kernel's protected-symlinks rule, which it applies only to links it
// follows itself; the final name here is looked at, not followed, by the kernel.
bool MayFollow(int folder, const struct stat& link)
{
    struct stat dir;
    if (::fstat(folder, &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

int ReadLink(int folder, const std::string& name, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t got = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (got < 0)
            return errno;
        if (static_cast<size_t>(got) < buffer.size())
        {
            target.assign(buffer.data(), static_cast<size_t>(got));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows links at the end of path as far as the rule allows; old holds the
// destination's own status, or st_mode 0 when there is nothing there yet.
int Resolve(const char* path, Destination& out, struct stat& old)
{
    std::string current = path;
    FileDescriptor base;
    for (int links = 0;; ++links)
    {
        const size_t slash = current.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : current.substr(0, slash + 1);
        out.name = slash == std::string::npos ? current : current.substr(slash + 1);
        if (out.name.empty())
            return EISDIR;
        // A relative link target starts from the link's own folder.
        if (int error = OpenFolder(base.IsValid() ? base.Get() : AT_FDCWD, folder, out))
            return error;
        if (::fstatat(out.folder.Get(), out.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        {
            old.st_mode = 0;
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(old.st_mode))
            return 0;
        if (links == kMaxLinks)
            return ELOOP;
        if (!MayFollow(out.folder.Get(), old))
            return EACCES;
        if (int error = ReadLink(out.folder.Get(), out.name, current))
            return error;
        base = std::move(out.folder);
    }
}

int RandomLetters(std::string& out)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomLetters];
    size_t have = 0;
    while (have < sizeof bytes)
    {
        const ssize_t got = ::getrandom(bytes + have, sizeof bytes - have, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        have += static_cast<size_t>(got);
    }
    out.clear();
    for (unsigned char byte : bytes)
        out += kLetters[byte % (sizeof kLetters - 1)];
    return 0;
}

// The new file until it is renamed into place; removed if it never is.
class PendingFile
{
public:
    explicit PendingFile(int folder) : folder(folder) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.empty())
            ::unlinkat(folder, name.c_str(), 0);
    }

    int Create(const std::string& target)
    {
        // Room for the suffix within the 255 bytes of a file name.
        const std::string stem = "." + target.substr(0, 200) + ".";
        for (int attempt = 0; attempt < kNameAttempts; ++attempt)
        {
            std::string letters;
            if (int error = RandomLetters(letters))
                return error;
            std::string candidate = stem + letters;
            // 0666 lets the umask decide, as for any newly created file.
            fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0)
            {
                name = std::move(candidate);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int Write(const void* data, size_t size)
    {
        const char* at = static_cast<const char*>(data);
        while (size > 0)
        {
            const ssize_t written = ::write(fd, at, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return errno;
            if (written == 0)
                return EIO;
            at += written;
            size -= static_cast<size_t>(written);
        }
        return 0;
    }

    int SyncAndClose()
    {
        if (::fsync(fd) != 0)
            return errno;
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

    int RenameTo(const std::string& target)
    {
        if (::renameat(folder, name.c_str(), folder, target.c_str()) != 0)
            return errno;
        name.clear();
        return 0;
    }

    int Descriptor() const { return fd; }

private:
    int folder;
    int fd = -1;
    std::string name;
};
}

int AtomicFileWrite(const char* path, const void* data, size_t size)
{
    if (path == nullptr || *path == '\0')
        return ENOENT;
    Destination destination;
    struct stat old;
    if (int error = Resolve(path, destination, old))
        return error;
    const int folder = destination.folder.Get();
    const bool exists = old.st_mode != 0;
    if (exists)
    {
        if (!S_ISREG(old.st_mode))
            return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        // rename() asks only the folder; the file's own permissions say whether it may be replaced.
        if (::faccessat(folder, destination.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
    }

    PendingFile pending(folder);
    if (int error = pending.Create(destination.name))
        return error;
    if (exists)
    {
        // The owner can only be kept by a privileged process or within one's groups.
        (void)!::fchown(pending.Descriptor(), old.st_uid, old.st_gid);
        if (::fchmod(pending.Descriptor(), old.st_mode & 07777) != 0)
            return errno;
    }
    if (int error = pending.Write(data, size))
        return error;
    if (int error = pending.SyncAndClose())
        return error;
    if (int error = pending.RenameTo(destination.name))
        return error;
    if (destination.folderSyncable)
        ::fsync(folder);
    return 0;
}
