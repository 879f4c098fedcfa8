#include "platform/AtomicFileWrite.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";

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

ssize_t GetAttribute(int fd, const char* name, void* buffer, size_t size)
{
    // A folder opened only to work in is read through its link in /proc.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_PATH) != 0)
        return ::getxattr(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, buffer, size);
    return ::fgetxattr(fd, name, buffer, size);
}

// An extended attribute's bytes, left empty where the file has none or its file
// system keeps none.
int ReadAttribute(int fd, const char* name, std::string& out)
{
    for (;;)
    {
        out.clear();
        ssize_t size = GetAttribute(fd, name, nullptr, 0);
        if (size > 0)
        {
            out.resize(static_cast<size_t>(size));
            size = GetAttribute(fd, name, &out[0], out.size());
            if (size < 0 && errno == ERANGE)
                continue;
        }
        if (size >= 0)
        {
            out.resize(static_cast<size_t>(size));
            return 0;
        }
        out.clear();
        // Without /proc a folder that cannot be listed shows no list either.
        return errno == ENODATA || errno == ENOTSUP || errno == ENOENT ? 0 : errno;
    }
}

// The access list goes with the contents: without it the list's mask, kept as
// the group bits, would apply to the owning group, and its named users and
// groups would lose their access. A list the new file took from its folder is
// not the old file's; where it took none, nothing is removed, since a file
// system whose attributes cannot be changed refuses even that.
int CopyAccessList(int from, int to)
{
    std::string list;
    if (int error = ReadAttribute(from, kAccessList, list))
        return error;
    if (!list.empty())
        return ::fsetxattr(to, kAccessList, list.data(), list.size(), 0) == 0 || errno == ENOTSUP ? 0 : errno;
    std::string taken;
    if (int error = ReadAttribute(to, kAccessList, taken))
        return error;
    if (taken.empty())
        return 0;
    return ::fremovexattr(to, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP ? 0 : errno;
}

// A file system that sets no modes still saves a file that gives no one more
// than it is to give.
int SetMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return 0;
    const int error = errno;
    if (error != EPERM && error != EACCES && error != ENOTSUP)
        return error;
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return error;
    return (now.st_mode & 07777 & ~mode) == 0 ? 0 : error;
}

// umask() cannot be read without setting it, for every thread at once.
mode_t CurrentUmask()
{
    const FileDescriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    std::string text;
    char chunk[1024];
    ssize_t got;
    while (status.IsValid() && (got = ::read(status.Get(), chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    const size_t at = text.find("\nUmask:");
    if (at == std::string::npos)
        return 077;
    return static_cast<mode_t>(std::strtoul(text.c_str() + at + 8, nullptr, 8)) & 0777;
}

// The mode creating the file with 0666 gives it: the folder's default access
// list, where it has one, decides in place of the umask.
int NewFileMode(int folder, mode_t& mode)
{
    std::string list;
    if (int error = ReadAttribute(folder, kDefaultAccessList, list))
        return error;
    constexpr size_t kHeader = 4;
    constexpr size_t kEntry = 8;
    if (list.size() < kHeader || (list.size() - kHeader) % kEntry != 0)
    {
        mode = 0666 & ~CurrentUmask();
        return 0;
    }
    enum : uint16_t
    {
        owner = 0x01,
        owningGroup = 0x04,
        mask = 0x10,
        others = 0x20
    };
    mode_t ownerBits = 0;
    mode_t groupBits = 0;
    mode_t otherBits = 0;
    bool masked = false;
    for (size_t at = kHeader; at < list.size(); at += kEntry)
    {
        const auto byte = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(list[at + i])); };
        const uint16_t tag = static_cast<uint16_t>(byte(0) | byte(1) << 8);
        const mode_t permissions = static_cast<mode_t>(byte(2) | byte(3) << 8) & 07;
        if (tag == owner)
            ownerBits = permissions;
        else if (tag == mask || (tag == owningGroup && !masked))
        {
            groupBits = permissions;
            masked = masked || tag == mask;
        }
        else if (tag == others)
            otherBits = permissions;
    }
    mode = ((ownerBits << 6) | (groupBits << 3) | otherBits) & 0666;
    return 0;
}

// Owner first: a change of owner clears the set-id bits, which the mode then
// puts back. kept is false where the new file could take neither the owner nor
// the group: only a privileged process may give a file away, and only a member
// of the group may keep it.
int TakeOwner(int fd, const struct stat& old, bool& kept)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return errno;
    kept = now.st_uid == old.st_uid || now.st_gid == old.st_gid;
    return 0;
}

int TakeOver(int fd, int original, const struct stat& old)
{
    if (int error = CopyAccessList(original, fd))
        return error;
    return SetMode(fd, old.st_mode & 07777);
}

int WriteAll(int fd, const void* data, size_t size)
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

constexpr int kOpenExisting = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The old file, opened to read its access list: for reading where the caller
// may, otherwise for writing, which the caller was found to be allowed.
int OpenOriginal(int folder, const std::string& name, FileDescriptor& out, struct stat& old)
{
    out = FileDescriptor(::openat(folder, name.c_str(), O_RDONLY | kOpenExisting));
    if (!out.IsValid() && errno == EACCES)
        out = FileDescriptor(::openat(folder, name.c_str(), O_WRONLY | kOpenExisting));
    if (!out.IsValid())
        return errno;
    if (::fstat(out.Get(), &old) != 0)
        return errno;
    return S_ISREG(old.st_mode) ? 0 : EINVAL;
}

// A file that a new one would take from its owner and group is written over
// instead. A settings file of the same kind has the same size, so nothing is
// cut before the new contents are in.
int WriteOver(int folder, const std::string& name, const void* data, size_t size)
{
    const FileDescriptor fd(::openat(folder, name.c_str(), O_WRONLY | kOpenExisting));
    if (!fd.IsValid())
        return errno;
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    if (int error = WriteAll(fd.Get(), data, size))
        return error;
    if (::ftruncate(fd.Get(), static_cast<off_t>(size)) != 0)
        return errno;
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

// Room for the suffix within the 255 bytes of a file name, cut where a
// character begins: file systems that check names refuse a broken one.
size_t StemLength(const std::string& target)
{
    constexpr size_t kLongest = 200;
    if (target.size() <= kLongest)
        return target.size();
    size_t length = kLongest;
    while (length > 0 && (static_cast<unsigned char>(target[length]) & 0xC0) == 0x80)
        --length;
    return length;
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
        const std::string stem = "." + target.substr(0, StemLength(target)) + ".";
        for (int attempt = 0; attempt < kNameAttempts; ++attempt)
        {
            std::string letters;
            if (int error = RandomLetters(letters))
                return error;
            std::string candidate = stem + letters;
            // Private until it holds the new contents and has the mode it is to keep: another user who
            // opened it earlier could read them through that descriptor.
            fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

    int Write(const void* data, size_t size) { return WriteAll(fd, data, size); }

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
    const std::string& Name() const { return name; }

private:
    int folder;
    int fd = -1;
    std::string name;
};
}

int AtomicFileWrite(const char* path, const void* data, size_t size, const NewFileObserver& created)
{
    if (path == nullptr || *path == '\0')
        return ENOENT;
    Destination destination;
    struct stat old;
    if (int error = Resolve(path, destination, old))
        return error;
    const int folder = destination.folder.Get();
    const bool exists = old.st_mode != 0;
    FileDescriptor original;
    if (exists)
    {
        if (!S_ISREG(old.st_mode))
            return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        // rename() asks only the folder; the file's own permissions say whether it may be replaced.
        if (::faccessat(folder, destination.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (int error = OpenOriginal(folder, destination.name, original, old))
            return error;
    }

    PendingFile pending(folder);
    if (int error = pending.Create(destination.name))
        return error;
    if (created)
        created(pending.Name());
    if (int error = pending.Write(data, size))
        return error;
    if (exists)
    {
        bool kept = false;
        if (int error = TakeOwner(pending.Descriptor(), old, kept))
            return error;
        if (!kept)
            return WriteOver(folder, destination.name, data, size);
        if (int error = TakeOver(pending.Descriptor(), original.Get(), old))
            return error;
    }
    else
    {
        mode_t mode = 0;
        if (int error = NewFileMode(folder, mode))
            return error;
        if (int error = SetMode(pending.Descriptor(), mode))
            return error;
    }
    if (int error = pending.SyncAndClose())
        return error;
    if (int error = pending.RenameTo(destination.name))
        return error;
    if (destination.folderSyncable)
        ::fsync(folder);
    return 0;
}
