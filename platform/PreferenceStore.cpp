#include "platform/PreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFileWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/UserFolders.h"

namespace
{
// Values longer than this are not ours: no preference reads more than 4 KiB.
constexpr std::size_t MAX_VALUE_BYTES = 65536;
constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
// A writer that holds the lock longer is stopped or hung; waiting on would
// stall whoever saves, the editor's start among them.
constexpr std::chrono::milliseconds LOCK_WAIT{2000};
// Short enough that a writer waiting behind a busy one finds the lock free between its saves.
constexpr std::chrono::milliseconds LOCK_RETRY{1};

struct Entry
{
    std::string key;
    PreferenceStore::Bytes value;
};

struct Contents
{
    std::vector<Entry> entries;
    bool unreadableLines = false;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseLine(const std::string& line, Entry& entry)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    entry.key = line.substr(0, eq);
    if (!PreferenceStore::IsValidKey(entry.key))
        return false;
    const std::size_t hexLength = line.size() - eq - 1;
    if (hexLength % 2 != 0 || hexLength / 2 > MAX_VALUE_BYTES)
        return false;
    entry.value.clear();
    entry.value.reserve(hexLength / 2);
    for (std::size_t i = eq + 1; i < line.size(); i += 2)
    {
        const int hi = HexDigit(line[i]);
        const int lo = HexDigit(line[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        entry.value.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return true;
}

Contents Parse(const std::string& data)
{
    Contents contents;
    std::size_t start = 0;
    while (start < data.size())
    {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos)
            end = data.size();
        const std::string line = data.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        Entry entry;
        if (ParseLine(line, entry))
            contents.entries.push_back(std::move(entry));
        else
            contents.unreadableLines = true;
    }
    return contents;
}

std::string Format(const std::vector<Entry>& entries)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const auto& e : entries)
    {
        out += e.key;
        out += '=';
        for (std::uint8_t b : e.value)
        {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += '\n';
    }
    return out;
}

// The first line of the key takes the value and any later ones go; a new key goes last.
void Replace(std::vector<Entry>& entries, const std::string& key, const PreferenceStore::Bytes& value)
{
    bool placed = false;
    std::vector<Entry> out;
    out.reserve(entries.size() + 1);
    for (auto& e : entries)
    {
        if (e.key != key)
            out.push_back(std::move(e));
        else if (!placed)
        {
            out.push_back({key, value});
            placed = true;
        }
    }
    if (!placed)
        out.push_back({key, value});
    entries = std::move(out);
}

enum class ReadResult
{
    ok,
    missing,
    tooLarge,
    failed
};

// Opened without blocking: a FIFO or a device in the file's place would
// otherwise hang the caller, and with it everyone waiting for the lock.
ReadResult ReadWholeFile(const std::string& path, std::string& data)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsValid())
        return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ReadResult::failed;
    if (static_cast<std::uint64_t>(st.st_size) > MAX_FILE_BYTES)
        return ReadResult::tooLarge;
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return ReadResult::failed;
    data.clear();
    char chunk[4096];
    for (;;)
    {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return ReadResult::failed;
        }
        if (n == 0)
            break;
        data.append(chunk, static_cast<std::size_t>(n));
        if (data.size() > MAX_FILE_BYTES)
            return ReadResult::tooLarge;
    }
    return ReadResult::ok;
}

// The lock file serialises writers across processes. Readers take no lock:
// the file is only ever replaced whole, by a rename. A writer that gives up
// leaves nothing behind, so the wait stays on the caller's thread: the lock is
// tried without blocking, with short pauses between tries.
class WriterLock
{
public:
    explicit WriterLock(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (!fd.IsValid())
            return;
        const auto deadline = std::chrono::steady_clock::now() + LOCK_WAIT;
        for (;;)
        {
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            {
                held = true;
                return;
            }
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            {
                fd.Reset();
                return;
            }
            std::this_thread::sleep_for(LOCK_RETRY);
        }
    }
    bool IsHeld() const { return held; }

private:
    FileDescriptor fd;
    bool held = false;
};

// Keeps the current file under a free name before it is replaced. The name
// is a second link to the file's contents: when the file is a symbolic link,
// to its target's, which the write is about to replace.
bool KeepAside(const std::string& path)
{
    for (int n = 1; n < 1000; ++n)
    {
        const std::string aside = path + ".unreadable-" + std::to_string(n);
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Under the writers' lock no save of this file is under way, so whatever
// temporaries of it are in the folder were left by writers that died: the
// file-writer's ".<file>.<suffix>", and the "<file>.tmp" and "<file>.tmp-<pid>"
// of earlier builds.
void ClearStaleTemporaries(const std::string& folder, const std::string& path)
{
    ::unlink((path + ".tmp").c_str());
    const std::string fileName = path.substr(path.rfind('/') + 1);
    const std::string oldPrefix = fileName + ".tmp-";
    const std::string writerPrefix = "." + fileName + ".";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir{::opendir(folder.c_str()), ::closedir};
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        const bool oldTemporary = name.size() > oldPrefix.size() && name.compare(0, oldPrefix.size(), oldPrefix) == 0 &&
                                  name.find_first_not_of("0123456789", oldPrefix.size()) == std::string::npos;
        const bool writerTemporary =
            name.size() > writerPrefix.size() && name.compare(0, writerPrefix.size(), writerPrefix) == 0;
        if (oldTemporary || writerTemporary)
            ::unlinkat(::dirfd(dir.get()), name.c_str(), 0);
    }
}

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string host(name);
    for (char& c : host)
    {
        if (c == '/' || c == '\0')
            c = '_';
    }
    if (host == "." || host == "..")
        host = "localhost";
    return host;
}
}

PreferenceStore::PreferenceStore(const std::string& applicationId)
    : PreferenceStore(FolderFor(applicationId), HostName() + ".prefs")
{
}

PreferenceStore::PreferenceStore(const std::string& folder, const std::string& fileName)
    : folder(folder), path(folder + "/" + fileName)
{
}

std::string PreferenceStore::FolderFor(const std::string& applicationId)
{
    std::string id = applicationId;
    for (char& c : id)
    {
        if (c == '/')
            c = '_';
    }
    if (id.empty() || id == "." || id == "..")
        id = "_" + id;
    const std::string config = UserConfigFolder();
    return config.empty() ? std::string() : config + "/" + id;
}

bool PreferenceStore::IsValidKey(const std::string& key)
{
    if (key.empty())
        return false;
    for (char c : key)
    {
        if (c == '=' || c == '\n' || c == '\r' || c == '\0')
            return false;
    }
    return true;
}

std::optional<PreferenceStore::Bytes> PreferenceStore::Read(const std::string& key) const
{
    if (!IsValidKey(key) || folder.empty())
        return std::nullopt;
    std::string data;
    if (ReadWholeFile(path, data) != ReadResult::ok)
        return std::nullopt;
    for (auto& e : Parse(data).entries)
    {
        if (e.key == key)
            return std::move(e.value);
    }
    return std::nullopt;
}

bool PreferenceStore::Write(const std::string& key, const Bytes& value) const { return Write({{key, value}}); }

bool PreferenceStore::Write(const KeyedBytes& values) const { return WriteUnderLock(values, false); }

bool PreferenceStore::WriteMissing(const KeyedBytes& defaults) const { return WriteUnderLock(defaults, true); }

bool PreferenceStore::WriteUnderLock(const KeyedBytes& values, bool onlyMissing) const
{
    for (const auto& [key, value] : values)
    {
        if (!IsValidKey(key) || value.size() > MAX_VALUE_BYTES)
            return false;
    }
    if (folder.empty() || !MakeFolderPath(folder))
        return false;
    const WriterLock lock(path + ".lock");
    if (!lock.IsHeld())
        return false;

    std::string data;
    Contents contents;
    const ReadResult read = ReadWholeFile(path, data);
    if (read == ReadResult::ok)
        contents = Parse(data);
    // Replacing a file we cannot read would lose every other key in it.
    else if (read == ReadResult::failed)
        return false;

    KeyedBytes wanted;
    for (const auto& keyed : values)
    {
        const auto held = std::find_if(contents.entries.begin(), contents.entries.end(),
                                       [&keyed](const Entry& e) { return e.key == keyed.first; });
        if (!onlyMissing || held == contents.entries.end())
            wanted.push_back(keyed);
    }
    if (wanted.empty())
        return true;

    // A file nobody reads, too large or with lines that cannot be read, is kept
    // before it is replaced: too large, a fresh file starts over.
    if ((read == ReadResult::tooLarge || contents.unreadableLines) && !KeepAside(path))
        return false;

    std::vector<Entry> out = std::move(contents.entries);
    for (const auto& [key, value] : wanted)
        Replace(out, key, value);

    ClearStaleTemporaries(folder, path);
    const std::string text = Format(out);
    return AtomicFileWrite(path.c_str(), text.data(), text.size()) == 0;
}
