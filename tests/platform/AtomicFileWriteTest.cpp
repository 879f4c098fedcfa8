/*
 * Tests AtomicFileWrite on the real file system under /tmp. The tests cover which links it
 * follows, which files it refuses, what names it leaves behind, and the owner, group, mode and
 * access list the saved file ends with. Each test gets a fresh folder, plus helpers that build
 * folders and files with chosen modes and owners. Forked children run a write or open as the
 * second user. fchmod, fremovexattr and ftruncate are defined here and forward to the C library
 * unless a live RefusedCall makes one fail with a chosen errno.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFileWrite.h"
#include "tests/support/ForkedChild.h"

namespace fs = std::filesystem;

namespace
{
// Calls that a file system may refuse where the one under /tmp would not: this
// program defines them itself, ahead of the C library, and passes each on to it
// unless a test refuses it.
enum class Call
{
    changeMode,
    removeAttribute,
    cutToSize,
    count
};
// Indexed by Call. Zero lets the call through; any other value is the errno it fails with. A child
// forked while a RefusedCall lives starts with the same value.
std::atomic<int> refusals[static_cast<int>(Call::count)];

class RefusedCall
{
public:
    // Arms the refusal for this object's lifetime. The destructor sets zero, so two overlapping
    // objects for one call lift the refusal when the first ends.
    RefusedCall(Call call, int error) : call(call) { refusals[static_cast<int>(call)] = error; }
    ~RefusedCall() { refusals[static_cast<int>(call)] = 0; }
    // Not copyable, so exactly one object disarms what it armed.
    RefusedCall(const RefusedCall&) = delete;
    RefusedCall& operator=(const RefusedCall&) = delete;

private:
    Call call;
};

template <typename Function>
Function NextDefinition(const char* name)
{
    // RTLD_NEXT finds the next definition after this program's own, the C library's, so each
    // wrapper below can forward to it.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool Refused(Call call)
{
    const int error = refusals[static_cast<int>(call)];
    // errno is touched only on refusal, so a passed-through call leaves errno to the real
    // function.
    if (error != 0)
        errno = error;
    return error != 0;
}
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    // Looked up on the first call and kept in the function-local static for later ones.
    static const auto next = NextDefinition<int (*)(int, mode_t)>("fchmod");
    // A refusal returns -1 before the real call runs, so the file's mode stays as it was.
    return Refused(Call::changeMode) ? -1 : next(fd, mode);
}

extern "C" int fremovexattr(int fd, const char* name) noexcept
{
    static const auto next = NextDefinition<int (*)(int, const char*)>("fremovexattr");
    // Same pattern: a refused removal leaves every attribute in place.
    return Refused(Call::removeAttribute) ? -1 : next(fd, name);
}

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    static const auto next = NextDefinition<int (*)(int, off_t)>("ftruncate");
    // Same pattern: a refused call leaves the file's length and contents as they were.
    return Refused(Call::cutToSize) ? -1 : next(fd, length);
}

namespace
{
// A fresh folder per test that the second user may enter.
class AtomicFileWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X's and makes the folder 0700. The chmod below widens it to
        // 0755 so the second user can reach folders inside.
        char name[] = "/tmp/rq5-atomic-write-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        ::chmod(root.c_str(), 0755);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a leftover that cannot be removed from throwing out of
        // TearDown.
        fs::remove_all(root, ignored);
    }

    // A folder below the test's own with this mode and owner.
    std::string Folder(const std::string& name, mode_t mode, uid_t owner = 0, gid_t group = 0) const
    {
        const std::string path = root + "/" + name;
        // Made 0700 first, so no one else can enter before the chown and chmod. Giving it another
        // owner needs a privileged test process.
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        EXPECT_EQ(::chown(path.c_str(), owner, group), 0) << path;
        EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
        return path;
    }

    static void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644, uid_t owner = 0)
    {
        // Truncated so a reused path starts from exactly this text. The group is given the same id
        // as the owner.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
        EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::set<std::string> Names(const std::string& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static bool IsLink(const std::string& path)
    {
        struct stat st;
        // lstat looks at the link itself, not at what it points to.
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    static int Write(const std::string& path, const std::string& text)
    {
        // 0 when written, else an errno value, as ErrorText reads it.
        return AtomicFileWrite(path.c_str(), text.data(), text.size());
    }

    std::string root;
};

// Turns 0 or an errno into words, so a mismatched expectation prints what happened.
std::string ErrorText(int error) { return error == 0 ? "written" : std::strerror(error); }

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    // lstat, so a link reports its own mode. 07777 keeps the permission, set-id and sticky bits. A
    // missing path gives 0.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class ScopedUmask
{
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old;
};

// An access list as the kernel keeps it in its extended attribute: a version,
// then tag, permissions and id of each entry, little-endian.
struct AccessEntry
{
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};
constexpr uint16_t kOwnerEntry = 0x01;
constexpr uint16_t kUserEntry = 0x02;
constexpr uint16_t kOwningGroupEntry = 0x04;
constexpr uint16_t kMaskEntry = 0x10;
constexpr uint16_t kOthersEntry = 0x20;
// The owner, owning group, mask and others entries carry no id.
constexpr uint32_t kNoId = 0xFFFFFFFF;
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";
constexpr const char* kNoAccessLists = "the file system under /tmp keeps no access lists";

// Example: five entries give 4 + 5 × 8 = 44 bytes, and the version 2 comes first as bytes 02 00 00
// 00.
std::string AccessListBytes(std::initializer_list<AccessEntry> entries)
{
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AccessEntry& e : entries)
    {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return bytes;
}

// The list's bytes, "none" where the file has none, or the error.
std::string AccessListOf(const std::string& path, const char* name = kAccessList)
{
    char buffer[1024];
    // lgetxattr reads the path's own attribute even if the path is a link. A list over 1024 bytes
    // fails with ERANGE and comes back as its error text.
    const ssize_t got = ::lgetxattr(path.c_str(), name, buffer, sizeof buffer);
    if (got < 0)
        return errno == ENODATA ? "none" : std::strerror(errno);
    return std::string(buffer, static_cast<size_t>(got));
}

bool SetAccessList(const std::string& path, const std::string& bytes, const char* name = kAccessList)
{
    // Flags 0 create the attribute or replace one already there.
    return ::lsetxattr(path.c_str(), name, bytes.data(), bytes.size(), 0) == 0;
}

// Runs body in a forked child as this user, in this group alone.
std::string AsUser(uid_t user, gid_t group, const std::function<std::string()>& body)
{
    return InChild([&] {
        // Groups are dropped and set before the user. After setuid gives up privilege, the process
        // can no longer change its groups. Any failure returns a message instead of running body
        // under the wrong identity.
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
        return became ? body() : std::string("could not become user ") + std::to_string(user);
    });
}

// Lead bytes followed by as many continuation bytes as they announce.
bool IsUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Example: 0xE2 matches 1110xxxx, so its character takes three bytes. 0x80 or 0xF8 matches
        // no lead pattern and gives 0.
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        // A character cut off by the end of the text also fails.
        if (length == 0 || at + length > text.size())
            return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

std::string OpenAsOtherUser(const std::string& path, int flags)
{
    return AsOtherUser([&] {
        // Only the permission check matters, so the descriptor is closed at once, and "opened" or
        // the error text is returned.
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0)
            return std::string(std::strerror(errno));
        ::close(fd);
        return std::string("opened");
    });
}
}

TEST_F(AtomicFileWriteTest, ALinkIsFollowedOnlyWhereTheKernelsProtectedLinksRuleWouldFollowIt)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    struct Case
    {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        bool linkOfOtherUser;
        bool followed;
    };
    // The cases follow the kernel's protected-links rule. In a sticky world-writable folder, a
    // link is followed only by its owner, or when the folder's owner also owns the link. Links in
    // other folders are always followed. Only the first case is refused, with EACCES.
    const Case cases[] = {
        {"the second user's link in a sticky world-writable folder", 01777, 0, true, false},
        {"the caller's own link in the second user's sticky world-writable folder", 01777, kOtherUser, false, true},
        {"the second user's link in its own sticky world-writable folder", 01777, kOtherUser, true, true},
        {"the second user's link in a world-writable folder without the sticky bit", 0777, 0, true, true},
        {"the second user's link in a sticky folder only its group may write", 01775, 0, true, true},
    };
    const std::string victims = Folder("victims", 0755);
    int n = 0;
    for (const Case& c : cases)
        for (const bool dangling : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (dangling ? ", pointing at nothing" : ", pointing at a file"));
            // Each run gets its own numbered shared folder and notes file, so no run sees
            // another's link or text.
            const std::string shared = Folder("shared" + std::to_string(n), c.folderMode, c.folderOwner, kOtherGroup);
            const std::string notes = victims + "/notes" + std::to_string(n++);
            if (!dangling)
                WriteText(notes, "the caller's notes");
            const std::string link = shared + "/settings.Rq5_all";
            if (c.linkOfOtherUser)
                ASSERT_EQ(AsOtherUser([&] { return ::symlink(notes.c_str(), link.c_str()) == 0 ? "" : "no link"; }),
                          "");
            else
                ASSERT_EQ(::symlink(notes.c_str(), link.c_str()), 0);

            // Runs as the test process, so the link belongs to someone else exactly when
            // linkOfOtherUser is set.
            const int result = Write(link, "settings");

            EXPECT_EQ(ErrorText(result), ErrorText(c.followed ? 0 : EACCES));
            EXPECT_TRUE(IsLink(link)) << "the link itself stays";
            // Whether followed or refused, no temporary may be left beside the link.
            EXPECT_EQ(Names(shared), std::set<std::string>{"settings.Rq5_all"});
            if (c.followed)
                EXPECT_EQ(ReadText(notes), "settings");
            else if (dangling)
                EXPECT_FALSE(fs::exists(notes));
            else
                EXPECT_EQ(ReadText(notes), "the caller's notes");
        }
}

TEST_F(AtomicFileWriteTest, AChainOfLinksToAFileNotThereYetCreatesItReadingEachRelativeLinkFromItsOwnFolder)
{
    const std::string sub = Folder("sub", 0755);
    // Relative targets are read from the folder holding each link. sub/second is read from root,
    // and ../real from sub, so both lead to root/real. Read from root instead, ../real would fall
    // outside the fixture's folder.
    ASSERT_EQ(::symlink("sub/second", (root + "/first").c_str()), 0);
    ASSERT_EQ(::symlink("../real", (sub + "/second").c_str()), 0);

    EXPECT_EQ(Write(root + "/first", "through two links"), 0);

    EXPECT_EQ(ReadText(root + "/real"), "through two links");
    EXPECT_TRUE(IsLink(root + "/first"));
    EXPECT_TRUE(IsLink(sub + "/second"));
    // Both links stay links, and real is the only new name.
    EXPECT_EQ(Names(root), (std::set<std::string>{"first", "real", "sub"}));
}

TEST_F(AtomicFileWriteTest, ALinkThatLeadsBackToItselfIsRefusedAndStays)
{
    ASSERT_EQ(::symlink("loop", (root + "/loop").c_str()), 0);

    // A link naming itself never resolves, so the kernel's ELOOP comes back and nothing is
    // created.
    EXPECT_EQ(Write(root + "/loop", "nothing"), ELOOP);

    EXPECT_TRUE(IsLink(root + "/loop"));
    EXPECT_EQ(Names(root), std::set<std::string>{"loop"});
}

TEST_F(AtomicFileWriteTest, AnExistingFileTheCallerMayNotWriteIsRefusedAndKept)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    struct Case
    {
        const char* name;
        mode_t mode;
        uid_t owner;
        bool writable;
    };
    // Inside the child, owner kOtherUser is the caller itself and owner 0 is another user. Only
    // the 0666 file grants the caller write.
    const Case cases[] = {
        {"the caller's own read-only file", 0444, kOtherUser, false},
        {"another user's file", 0644, 0, false},
        {"another user's file that everyone may write", 0666, 0, true},
    };
    // The second user's own folder: only the file's permissions can stop it.
    const std::string folder = Folder("mine", 0755, kOtherUser, kOtherGroup);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/settings.Rq5_all";
        WriteText(path, "old", c.mode, c.owner);

        // Write runs in a child as the second user, which returns its result as text.
        const std::string result = AsOtherUser([&] { return ErrorText(Write(path, "new")); });

        EXPECT_EQ(result, ErrorText(c.writable ? 0 : EACCES));
        EXPECT_EQ(ReadText(path), c.writable ? "new" : "old");
        EXPECT_EQ(Names(folder), std::set<std::string>{"settings.Rq5_all"});
        ::unlink(path.c_str());
    }
}

TEST_F(AtomicFileWriteTest, NamesPlantedInASharedFolderCannotBlockTheWrite)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    const std::string shared = Folder("shared", 01777);
    // Every name a temporary made of the writer's process id and a count would take.
    const std::string planted = AsOtherUser([&] {
        // Plants 10000 links to a missing path, named .mine.Rq5_all.<pid>-0 to -9999. getppid
        // gives the child's parent, the test process that then writes.
        for (int n = 0; n < 10000; ++n)
        {
            const std::string name = shared + "/.mine.Rq5_all." + std::to_string(::getppid()) + "-" + std::to_string(n);
            if (::symlink("/nowhere", name.c_str()) != 0)
                return std::string("could not plant ") + name;
        }
        return std::string();
    });
    ASSERT_EQ(planted, "");

    // The write must succeed with every such name taken.
    EXPECT_EQ(ErrorText(Write(shared + "/mine.Rq5_all", "saved")), ErrorText(0));

    EXPECT_EQ(ReadText(shared + "/mine.Rq5_all"), "saved");
    // 10000 planted links plus the saved file: none was replaced or removed, and no temporary
    // remains.
    EXPECT_EQ(Names(shared).size(), 10001u);
}

TEST_F(AtomicFileWriteTest, AFolderRenamedWhileWritingKeepsNoTemporaryFile)
{
    const std::string folder = Folder("work", 0755);
    const std::string moved = root + "/moved";
    // done stops the mover, and swaps counts finished away-and-back moves.
    std::atomic<bool> done{false};
    std::atomic<int> swaps{0};
    std::thread mover([&] {
        while (!done)
        {
            ::rename(folder.c_str(), moved.c_str());
            ::rename(moved.c_str(), folder.c_str());
            ++swaps;
        }
    });
    // Enough writes that started before a swap and went on after it.
    int written = 0;
    // Loops until at least 100 writes succeeded and the folder moved at least 100 times. A write
    // that fails mid-move adds nothing, since == 0 counts only success.
    for (int i = 0; written < 100 || swaps < 100; ++i)
        written += Write(folder + "/settings.Rq5_all", "settings " + std::to_string(i)) == 0;
    done = true;
    mover.join();

    // The folder sits under whichever name the last swap left, so every folder under root is
    // checked. Any name but the target is a stray temporary.
    for (const auto& entry : fs::directory_iterator(root))
    {
        if (!entry.is_directory())
            continue;
        for (const std::string& name : Names(entry.path().string()))
            EXPECT_EQ(name, "settings.Rq5_all") << "left in " << entry.path();
    }
}

TEST_F(AtomicFileWriteTest, TheNewFileIsTheCallersAloneFromItsCreationAndTakesItsModeOnlyOnceWritten)
{
    struct Case
    {
        const char* name;
        bool exists;
        mode_t umask;
        mode_t finalMode;
    };
    // An existing file keeps its mode whatever the umask. A new one gets 0666 less the umask, for
    // example 0666 & ~022 = 0644, and 0666 & ~077 = 0600.
    const Case cases[] = {
        {"a private file", true, 022, 0600},
        {"a file the group may read", true, 0, 0640},
        {"a file not there yet, under a umask that lets everyone write", false, 0, 0666},
        {"a file not there yet, under the usual umask", false, 022, 0644},
        {"a file not there yet, under a private umask", false, 077, 0600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set for this iteration and restored at its end.
        const ScopedUmask umask(c.umask);
        const std::string path = root + "/settings.Rq5_all";
        if (c.exists)
            WriteText(path, "old", c.finalMode);
        mode_t atCreation = 0;
        std::string opened = "not tried";

        // The callback runs while the temporary exists and gets its name within the folder. Here
        // it records the mode at that moment.
        const int result = AtomicFileWrite(path.c_str(), "new", 3, [&](const std::string& name) {
            atCreation = ModeOf(root + "/" + name);
            // Whoever opens it now keeps the descriptor, and with it the contents to come.
            if (CanBecomeOtherUser())
                opened = OpenAsOtherUser(root + "/" + name, O_RDONLY);
        });

        EXPECT_EQ(ErrorText(result), ErrorText(0));
        // 0600 at creation in every case, even where the final mode lets others read.
        EXPECT_EQ(atCreation, 0600u);
        if (CanBecomeOtherUser())
        {
            // No other user can open it, so none can hold a descriptor to the contents still to
            // come.
            EXPECT_EQ(opened, std::strerror(EACCES));
        }
        EXPECT_EQ(ReadText(path), "new");
        EXPECT_EQ(ModeOf(path), c.finalMode);
        // The temporary is gone, renamed onto the target.
        EXPECT_EQ(Names(root), std::set<std::string>{"settings.Rq5_all"});
        ::unlink(path.c_str());
    }
}

TEST_F(AtomicFileWriteTest, AGroupMemberSavingAnotherUsersFileKeepsItsGroupWithItsMode)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    // callerGroups is passed to AsOtherUser as the groups the second user runs in; only the member
    // cases list this one.
    constexpr gid_t sharedGroup = 4242;
    struct Case
    {
        const char* name;
        std::vector<gid_t> callerGroups;
        mode_t mode;
        uid_t ownerAfter;
    };
    // A member can give its new file the file's group, so the file is replaced and ends owned by
    // the second user. An outsider cannot, so it writes into the old file, which stays root's.
    // Group and mode, set-group-id bit included, are kept either way.
    const Case cases[] = {
        {"a member of the file's group", {sharedGroup}, 0660, kOtherUser},
        {"a member of the file's group, of a file with the set-group-id bit", {sharedGroup}, 02660, kOtherUser},
        {"a caller outside the file's group, who writes over the file instead", {}, 0666, 0},
    };
    const std::string shared = Folder("shared", 0777, 0, sharedGroup);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = shared + "/settings.Rq5_all";
        WriteText(path, "old", 0600);
        // WriteText set the group to the owner's id, so the shared group is set here.
        ASSERT_EQ(::chown(path.c_str(), 0, sharedGroup), 0);
        // Set last, so the second case's set-group-id bit is in place when the write runs.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

        const std::string result = AsOtherUser([&] { return ErrorText(Write(path, "new")); }, c.callerGroups);

        EXPECT_EQ(result, ErrorText(0));
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.ownerAfter) << "only a privileged caller can keep the owner of a new file";
        EXPECT_EQ(st.st_gid, sharedGroup);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(ReadText(path), "new");
        EXPECT_EQ(Names(shared), std::set<std::string>{"settings.Rq5_all"});
        ::unlink(path.c_str());
    }
}

TEST_F(AtomicFileWriteTest, AFileKeepsItsAccessListSoItsNamedUserKeepsWritingAndItsGroupGainsNothing)
{
    const std::string path = root + "/settings.Rq5_all";
    WriteText(path, "old", 0640);
    // The named second user may write; the owning group only reads, under a mask that would let it write.
    const std::string list = AccessListBytes({{kOwnerEntry, 6, kNoId},
                                              {kUserEntry, 6, kOtherUser},
                                              {kOwningGroupEntry, 4, kNoId},
                                              {kMaskEntry, 6, kNoId},
                                              {kOthersEntry, 0, kNoId}});
    // Skipped where the list cannot be set, with errno naming why.
    if (!SetAccessList(path, list))
        GTEST_SKIP() << kNoAccessLists << " (" << std::strerror(errno) << ")";
    const std::string before = AccessListOf(path);
    const mode_t modeBefore = ModeOf(path);

    EXPECT_EQ(ErrorText(Write(path, "new")), ErrorText(0));

    // The list must come through byte for byte. Under a list the mode's group bits show the mask,
    // rw here, so a file left with only its mode would let the group write.
    EXPECT_EQ(AccessListOf(path), before);
    EXPECT_EQ(ModeOf(path), modeBefore);
    EXPECT_EQ(ReadText(path), "new");
    if (CanBecomeOtherUser())
    {
        // The named entry still lets the second user open the file for writing.
        EXPECT_EQ(OpenAsOtherUser(path, O_WRONLY), "opened");
    }
}

TEST_F(AtomicFileWriteTest, InAFolderWithADefaultAccessListANewFileGetsWhatCreatingItGivesAndAnOldFileGetsNoListItHadNot)
{
    const std::string folder = Folder("shared", 0755);
    // The folder's default for new files: owner rwx, the second user rwx, group r-x, mask rwx,
    // others nothing.
    const std::string defaults = AccessListBytes({{kOwnerEntry, 7, kNoId},
                                                  {kUserEntry, 7, kOtherUser},
                                                  {kOwningGroupEntry, 5, kNoId},
                                                  {kMaskEntry, 7, kNoId},
                                                  {kOthersEntry, 0, kNoId}});
    if (!SetAccessList(folder, defaults, kDefaultAccessList))
        GTEST_SKIP() << kNoAccessLists << " (" << std::strerror(errno) << ")";
    // The umask does not apply where a default list does.
    const ScopedUmask umask(077);
    const std::string created = folder + "/created";
    // A file made the plain way, 0666 in this folder, is the reference for what a new file should
    // get.
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const std::string fresh = folder + "/fresh.Rq5_all";
    EXPECT_EQ(ErrorText(Write(fresh, "new")), ErrorText(0));
    EXPECT_EQ(ModeOf(fresh), ModeOf(created));
    EXPECT_EQ(AccessListOf(fresh), AccessListOf(created));
    // The new file must carry a list at all, not just match a missing one.
    EXPECT_NE(AccessListOf(fresh), "none");

    const std::string plain = folder + "/plain.Rq5_all";
    WriteText(plain, "old", 0640);
    // Created under the default, the file inherited the list; removing it makes an old file that
    // has none.
    ASSERT_EQ(::removexattr(plain.c_str(), kAccessList), 0) << std::strerror(errno);
    EXPECT_EQ(ErrorText(Write(plain, "new")), ErrorText(0));
    // Saving must not hand the folder's default list to the file through the temporary.
    EXPECT_EQ(AccessListOf(plain), "none");
    EXPECT_EQ(ModeOf(plain), 0640u);
    EXPECT_EQ(ReadText(plain), "new");
}

TEST_F(AtomicFileWriteTest, WhereAccessListsCannotBeChangedAFileWithoutOneIsSavedUnlessTheNewFileTookOneFromItsFolder)
{
    const std::string folder = Folder("shared", 0755);
    // Whether the folder took a default list. If not, only the plain-folder cases run, and the
    // test is marked skipped at the end.
    const bool defaults = SetAccessList(folder,
                                        AccessListBytes({{kOwnerEntry, 7, kNoId},
                                                         {kUserEntry, 7, kOtherUser},
                                                         {kOwningGroupEntry, 5, kNoId},
                                                         {kMaskEntry, 7, kNoId},
                                                         {kOthersEntry, 0, kNoId}}),
                                        kDefaultAccessList);
    for (const int error : {EACCES, EPERM})
        for (const bool inFolderWithDefaults : {false, true})
        {
            if (inFolderWithDefaults && !defaults)
                continue;
            SCOPED_TRACE(std::string(std::strerror(error)) +
                         (inFolderWithDefaults ? ", in a folder with a default list" : ", in a plain folder"));
            const std::string where = inFolderWithDefaults ? folder : root;
            const std::string path = where + "/settings.Rq5_all";
            WriteText(path, "old", 0640);
            ::removexattr(path.c_str(), kAccessList);
            const std::set<std::string> before = Names(where);

            // fremovexattr fails with error for this iteration only.
            const RefusedCall refused(Call::removeAttribute, error);
            const int result = Write(path, "new");

            // In a plain folder the save succeeds despite the refusal. Under a default list the
            // write fails with the refused error, and the old file keeps its text.
            EXPECT_EQ(ErrorText(result), ErrorText(inFolderWithDefaults ? error : 0));
            EXPECT_EQ(ReadText(path), inFolderWithDefaults ? "old" : "new");
            EXPECT_EQ(AccessListOf(path), "none");
            EXPECT_EQ(ModeOf(path), 0640u);
            // No temporary is left in either case.
            EXPECT_EQ(Names(where), before);
        }
    if (!defaults)
        GTEST_SKIP() << "a folder's default list untried: " << kNoAccessLists;
}

TEST_F(AtomicFileWriteTest, WhereModesCannotBeSetASaveGoesOnOnlyIfTheFileGivesNoOneMoreThanItShould)
{
    struct Case
    {
        const char* name;
        bool exists;
        mode_t mode;
        int error;
        bool saved;
    };
    // saved is true where the file ends at 0600 without giving anyone more than it should. That
    // holds for a new file that would have been 0644, and for existing files at 0640 or 0600. A
    // 0200 file would give its owner read, so it fails with the refused error. EIO fails even for
    // a new file.
    const Case cases[] = {
        {"a file not there yet", false, 0, EPERM, true},
        {"a file not there yet", false, 0, EACCES, true},
        {"a file not there yet", false, 0, ENOTSUP, true},
        {"a file the group may read", true, 0640, EPERM, true},
        {"a file the group may read", true, 0640, EACCES, true},
        {"a file the group may read", true, 0640, ENOTSUP, true},
        {"a private file", true, 0600, EACCES, true},
        {"a file its owner may write but not read", true, 0200, EPERM, false},
        {"a file its owner may write but not read", true, 0200, EACCES, false},
        {"a file its owner may write but not read", true, 0200, ENOTSUP, false},
        {"a file not there yet, on a failing disk", false, 0, EIO, false},
    };
    // The new file is created for its owner alone.
    const ScopedUmask umask(022);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ": " + std::strerror(c.error));
        const std::string path = root + "/settings.Rq5_all";
        if (c.exists)
            WriteText(path, "old", c.mode);

        const RefusedCall refused(Call::changeMode, c.error);
        const int result = Write(path, "new");

        EXPECT_EQ(ErrorText(result), ErrorText(c.saved ? 0 : c.error));
        if (c.saved)
        {
            EXPECT_EQ(ReadText(path), "new");
            // fchmod never ran, so the file keeps the 0600 it was created with.
            EXPECT_EQ(ModeOf(path), 0600u);
        }
        else if (c.exists)
        {
            EXPECT_EQ(ReadText(path), "old");
            EXPECT_EQ(ModeOf(path), c.mode);
        }
        // A failed new file leaves nothing, not even a temporary.
        EXPECT_EQ(Names(root), c.exists || c.saved ? std::set<std::string>{"settings.Rq5_all"} : std::set<std::string>{});
        ::unlink(path.c_str());
    }
}

TEST_F(AtomicFileWriteTest, ASaverWhoCanKeepNeitherTheOwnerNorTheGroupWritesOverTheFileSoItStaysItsOwners)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    // An owner and group the second user is neither of, so it cannot keep either on a new file.
    constexpr uid_t owner = 4343;
    constexpr gid_t group = 4242;
    // The second user may write through a named entry, in a folder where it may make its temporary.
    const std::string list = AccessListBytes({{kOwnerEntry, 6, kNoId},
                                              {kUserEntry, 6, kOtherUser},
                                              {kOwningGroupEntry, 6, kNoId},
                                              {kMaskEntry, 6, kNoId},
                                              {kOthersEntry, 0, kNoId}});
    const std::string shared = Folder("shared", 0777);
    const std::string path = shared + "/settings.Rq5_all";
    struct Case
    {
        const char* name;
        std::string old;
        std::string saved;
    };
    const Case cases[] = {
        {"new contents as long as the old", "old settings", "new settings"},
        {"new contents shorter than the old", "old settings of a longer file", "new settings"},
        {"new contents longer than the old", "old", "new settings of a longer file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // WriteText sets the group to 4343; the chown below sets 4242.
        WriteText(path, c.old, 0660, owner);
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
        if (!SetAccessList(path, list))
            GTEST_SKIP() << kNoAccessLists << " (" << std::strerror(errno) << ")";
        struct stat before;
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const std::string listBefore = AccessListOf(path);

        // The three cases cover equal, shorter and longer contents. The shorter one reads back
        // exactly only if the old tail was cut.
        const std::string result = AsOtherUser([&] { return ErrorText(Write(path, c.saved)); });

        EXPECT_EQ(result, ErrorText(0));
        struct stat after;
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "written over, not replaced";
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 07777, 0660u);
        EXPECT_EQ(AccessListOf(path), listBefore);
        // Outside the file's group, so that only the owner's entry lets it read.
        EXPECT_EQ(AsUser(owner, group + 1, [&] { return ReadText(path); }), c.saved);
        EXPECT_EQ(Names(shared), std::set<std::string>{"settings.Rq5_all"});
        ::unlink(path.c_str());
    }
}

TEST_F(AtomicFileWriteTest, AFileThatCannotBeWrittenOverIsReportedWithTheSystemsErrorAndStaysItsOwners)
{
    if (!CanBecomeOtherUser())
        GTEST_SKIP() << kNoOtherUser;
    const std::string shared = Folder("shared", 0777);
    const std::string path = shared + "/settings.Rq5_all";
    // Owner and group 4343, and mode 0666 so the second user may write into the file.
    WriteText(path, "old settings", 0666, 4343);

    // Armed before AsOtherUser runs the write, so ftruncate fails there with EIO.
    const RefusedCall refused(Call::cutToSize, EIO);
    const std::string result = AsOtherUser([&] { return ErrorText(Write(path, "new settings")); });

    // The system's EIO is passed back as it came.
    EXPECT_EQ(result, ErrorText(EIO));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Owner and group unchanged: the file was never replaced by one of the saver's own.
    EXPECT_EQ(st.st_uid, 4343u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(Names(shared), std::set<std::string>{"settings.Rq5_all"});
}

TEST_F(AtomicFileWriteTest, TheTemporarysNameCutsALongTargetNameOnlyBetweenCharacters)
{
    struct Case
    {
        const char* name;
        size_t before;
        const char* character;
    };
    // The name's first 200 bytes end inside the character.
    const Case cases[] = {
        {"a two-byte character", 199, "\xC3\xA9"},
        {"a three-byte character, after its first byte", 199, "\xE2\x82\xAC"},
        {"a three-byte character, after its second byte", 198, "\xE2\x82\xAC"},
        {"a four-byte character", 197, "\xF0\x9D\x84\x9E"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Example: 199 a's then the two-byte character put the 200th byte on its first byte. 197
        // a's then the four-byte character end the 200 bytes after its third byte. The b.Rq5_all
        // suffix keeps the name running past it.
        const std::string target = std::string(c.before, 'a') + c.character + "b.Rq5_all";
        ASSERT_TRUE(IsUtf8(target));
        std::string temporary;

        const int result = AtomicFileWrite((root + "/" + target).c_str(), "new", 3,
                                           [&](const std::string& name) { temporary = name; });

        EXPECT_EQ(ErrorText(result), ErrorText(0));
        // A cut inside the character would leave a lone lead byte or lead bytes, which IsUtf8
        // rejects.
        EXPECT_TRUE(IsUtf8(temporary)) << temporary;
        // The temporary starts with a dot and keeps every a before the character.
        EXPECT_EQ(temporary.compare(0, 1 + c.before, "." + std::string(c.before, 'a')), 0) << temporary;
        // The temporary is gone, and only the target remains.
        EXPECT_EQ(Names(root), std::set<std::string>{target});
        ::unlink((root + "/" + target).c_str());
    }
}
