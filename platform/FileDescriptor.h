/*
 * Owns one descriptor and closes it on destruction or Reset. A move hands it over and leaves the
 * source at -1, and copying is deleted, so exactly one owner ever closes it.
 */
#pragma once

#include <unistd.h>

// Owns one POSIX file descriptor.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // Without this check a self-move would close the descriptor and then keep the closed
        // number.
        if (this != &other)
        {
            Reset();
            fd = other.fd;
            other.fd = -1;
        }
        return *this;
    }

    bool IsValid() const { return fd >= 0; }
    int Get() const { return fd; }
    void Reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    int fd = -1;
};
