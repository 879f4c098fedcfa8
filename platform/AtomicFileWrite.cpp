#include "platform/AtomicFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/FileDescriptor.h"

namespace
{
// The new file until it is renamed into place; removed if it never is.
class PendingFile
{
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }

    int Create(const std::string& folder, const std::string& name)
    {
        static std::atomic<unsigned> counter{0};
        // Room for the suffix within the 255 bytes of a file name.
        const std::string stem = "." + name.substr(0, 200) + "." + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            std::string candidate = folder + stem + std::to_string(counter++);
            // 0666 lets the umask decide, as for any newly created file.
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
            {
                path = std::move(candidate);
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
        if (::rename(path.c_str(), target.c_str()) != 0)
            return errno;
        path.clear();
        return 0;
    }

    int Descriptor() const { return fd; }

private:
    int fd = -1;
    std::string path;
};

// The file a write to path lands in: a symbolic link's target.
std::string Destination(const char* path)
{
    struct stat st;
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
    {
        std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
        if (resolved)
            return resolved.get();
    }
    return path;
}
}

int AtomicFileWrite(const char* path, const void* data, size_t size)
{
    if (path == nullptr || *path == '\0')
        return ENOENT;
    const std::string target = Destination(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return EISDIR;

    PendingFile pending;
    if (int error = pending.Create(folder, name))
        return error;
    struct stat old;
    if (::stat(target.c_str(), &old) == 0)
    {
        if (!S_ISREG(old.st_mode))
            return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        // The owner can only be kept by a privileged process or within one's groups.
        (void)!::fchown(pending.Descriptor(), old.st_uid, old.st_gid);
        if (::fchmod(pending.Descriptor(), old.st_mode & 07777) != 0)
            return errno;
    }
    if (int error = pending.Write(data, size))
        return error;
    if (int error = pending.SyncAndClose())
        return error;
    if (int error = pending.RenameTo(target))
        return error;

    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsValid())
        ::fsync(dir.Get());
    return 0;
}
