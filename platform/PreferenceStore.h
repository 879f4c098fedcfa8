#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Per-user, per-host store of byte blocks under key names for one application
// id: the file <config>/<application id>/<host>.prefs, where <config> is
// $XDG_CONFIG_HOME or else ~/.config. One "key=hex bytes" line per key, so a
// value keeps exactly its bytes. A write takes the lock file (waiting about 2 s
// at most, then failing), rereads the file and replaces it whole through
// AtomicFileWrite, so several editor instances can share the store and a
// reader, which takes no lock, sees the old file or the new one. A symbolic
// link in the file's place is written through where the file-writer follows
// links. Temporaries left by a writer that died are cleared by the next
// write. Only a regular file is read: anything else in its place counts as
// unreadable and is never replaced. A line that cannot be read counts as
// missing, and a file over 4 MiB as empty; before such a file is rewritten it
// is kept aside as <host>.prefs.unreadable-<n>, so nothing in it is lost.
class PreferenceStore
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using KeyedBytes = std::vector<std::pair<std::string, Bytes>>;

    explicit PreferenceStore(const std::string& applicationId);
    // Tests and callers that know the folder: the file is <folder>/<fileName>.
    PreferenceStore(const std::string& folder, const std::string& fileName);

    std::optional<Bytes> Read(const std::string& key) const;
    // True once the new file is in place on disk; false when the key or value
    // cannot be stored, the lock stayed held or the file could not be replaced.
    bool Write(const std::string& key, const Bytes& value) const;
    // Several keys in one write of the file, in order (a later one of the same key wins);
    // nothing is written when one of them cannot be stored.
    bool Write(const KeyedBytes& values) const;
    // Defaults: only the keys the store does not hold, as found under the lock,
    // so that a value another instance stored meanwhile stays. True once every
    // key is held; nothing is written when none is missing.
    bool WriteMissing(const KeyedBytes& defaults) const;

    const std::string& FilePath() const { return path; }

    // The folder the store uses for an application id (not created here).
    static std::string FolderFor(const std::string& applicationId);
    static bool IsValidKey(const std::string& key);

private:
    bool WriteUnderLock(const KeyedBytes& values, bool onlyMissing) const;

    std::string folder;
    std::string path;
};
