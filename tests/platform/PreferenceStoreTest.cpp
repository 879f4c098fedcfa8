/*
 * Tests a key-value preference store that keeps each key as one "key=hex" line in a single file.
 * The tests check the exact file text and that keys which would break that format are refused.
 * They also check that a file with unreadable lines, or one over 4 MiB, is copied to a numbered
 * ".unreadable-N" file before it is rewritten. Other tests fork processes that write at once, kill
 * writers mid-save, hold the ".lock" file with flock, or put a FIFO, directory or symbolic link at
 * the file's path, then compare the folder's entries. SetUp gives each test a fresh folder under
 * /tmp, and Store() builds a new store on the same path every call, so each check goes through the
 * file on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileDescriptor.h"
#include "platform/PreferenceStore.h"
#include "tests/support/ChildWithDeadline.h"
#include "tests/support/FileReplacements.h"
#include "tests/support/ForkedChild.h"

namespace fs = std::filesystem;

namespace
{
class PreferenceStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the template must be a writable array, not a
        // string literal.
        char tmpl[] = "/tmp/rq5-prefstore-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    // Removes everything the tests created under root, including the "app" and "dotfiles" folders.
    void TearDown() override { fs::remove_all(root); }

    // Each call builds a new store object, so a Read after a Write goes through the file and not
    // through one object's members.
    PreferenceStore Store() const { return PreferenceStore(root + "/app", "host.prefs"); }

    // Reads the whole file as raw bytes; a path that cannot be opened gives an empty string.
    std::string FileText(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Writes the store's file directly, bypassing the store, to set up malformed or oversized
    // contents; the folder is created first because ofstream does not create it.
    void WriteFileText(const std::string& text) const
    {
        fs::create_directories(root + "/app");
        std::ofstream(Store().FilePath(), std::ios::binary) << text;
    }

    std::string root;
};

// Returns bare file names in sorted order, so a folder can be compared with an exact set that
// includes the lock and any temporaries.
std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Used on /proc/self/task and /proc/self/fd to count this process's threads and open descriptors.
std::size_t EntriesIn(const std::string& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Narrows each int to one byte, so B({0x31, 0x00}) is '1' followed by NUL; values above 255 would
// wrap, which is why a caller masks with 0xFF.
PreferenceStore::Bytes B(std::initializer_list<int> values)
{
    PreferenceStore::Bytes b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}
}

// Each byte becomes two lower-case hex digits and keys keep first-written order, so
// 0x2D,0x31,0x32,0x00 is stored as "2d313200".
TEST_F(PreferenceStoreTest, TheFileHoldsOneHexLinePerKeyWithExactlyTheGivenBytes)
{
    ASSERT_TRUE(Store().Write("Topmost", B({0x30, 0x00})));
    ASSERT_TRUE(Store().Write("Pot Control", B({0x2D, 0x31, 0x32, 0x00})));
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3000\nPot Control=2d313200\n");
}

TEST_F(PreferenceStoreTest, AnyBytesReadBackUnchanged)
{
    // NUL, newline, '=' and CR would all break a raw line format; hex encoding lets them
    // round-trip.
    const auto value = B({0x00, '\n', '=', 0xFF, 0x7F, '\r'});
    ASSERT_TRUE(Store().Write("Display Notes", value));
    EXPECT_EQ(Store().Read("Display Notes"), value);
    EXPECT_FALSE(Store().Read("Topmost").has_value());
}

TEST_F(PreferenceStoreTest, RewritingAKeyKeepsTheOthersInPlace)
{
    ASSERT_TRUE(Store().Write("a", B({1})));
    ASSERT_TRUE(Store().Write("b", B({2})));
    // Rewriting "a" updates its own first line instead of moving it after "b".
    ASSERT_TRUE(Store().Write("a", B({3})));
    EXPECT_EQ(FileText(Store().FilePath()), "a=03\nb=02\n");
}

TEST_F(PreferenceStoreTest, KeysThatWouldBreakTheLineFormatAreRefused)
{
    // The empty key, a key containing '=' and keys containing line breaks are each refused by both
    // Write and Read, and none of them creates the file.
    for (const char* key : {"", "a=b", "a\nb", "a\rb"})
    {
        EXPECT_FALSE(Store().Write(key, B({1}))) << key;
        EXPECT_FALSE(Store().Read(key).has_value()) << key;
    }
    EXPECT_FALSE(fs::exists(Store().FilePath()));
}

TEST_F(PreferenceStoreTest, UnreadableLinesCountAsMissingWhileGoodLinesStillRead)
{
    // Each line is bad in one way: odd hex length, non-hex digits, no '=', an empty key, a space
    // inside the hex, or bytes that are not text. The good line after it must still read.
    struct Case
    {
        const char* line;
    } cases[] = {{"Topmost=3"}, {"Topmost=zz00"}, {"Topmost"}, {"=3000"}, {"Topmost=30 00"}, {"\x01\xff\xfe"}};
    for (const auto& c : cases)
    {
        WriteFileText(std::string(c.line) + "\nOther=31\n");
        EXPECT_FALSE(Store().Read("Topmost").has_value()) << c.line;
        EXPECT_EQ(Store().Read("Other"), B({0x31})) << c.line;
    }
}

TEST_F(PreferenceStoreTest, AFileWithUnreadableLinesIsKeptAsideBeforeItIsRewritten)
{
    const std::string original = "Topmost=garbage\nPot Control=3200\n";
    WriteFileText(original);
    // The unreadable Topmost line is dropped, the readable line keeps its place and the new key is
    // appended, after the original bytes are copied to ".unreadable-1".
    ASSERT_TRUE(Store().Write("Display Notes", B({0x30, 0x00})));
    EXPECT_EQ(FileText(Store().FilePath()), "Pot Control=3200\nDisplay Notes=3000\n");
    EXPECT_EQ(FileText(Store().FilePath() + ".unreadable-1"), original);

    // A clean file is rewritten without a further copy.
    ASSERT_TRUE(Store().Write("Topmost", B({0x31, 0x00})));
    // The file is now clean, so no ".unreadable-2" may appear.
    EXPECT_FALSE(fs::exists(Store().FilePath() + ".unreadable-2"));
}

TEST_F(PreferenceStoreTest, AStoreFileThatCannotBeReadIsNotReplaced)
{
    // A directory at the file's path cannot be read as a file, so Write must fail and leave the
    // directory in place.
    fs::create_directories(Store().FilePath());
    EXPECT_FALSE(Store().Write("Topmost", B({0x30, 0x00})));
    EXPECT_TRUE(fs::is_directory(Store().FilePath()));
}

TEST_F(PreferenceStoreTest, TheFolderFollowsXdgConfigHomeAndTheApplicationId)
{
    // HOME is changed below and restored at the end, so its value is saved first.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    // An absolute XDG_CONFIG_HOME is the base, and the application id stays one folder name,
    // spaces included.
    EXPECT_EQ(PreferenceStore::FolderFor("com.Quobra.Rq5 velvanethAU"), root + "/com.Quobra.Rq5 velvanethAU");
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
    ::setenv("HOME", root.c_str(), 1);
    // A relative XDG_CONFIG_HOME is ignored in favour of $HOME/.config, and '/' in the id becomes
    // '_' so the id stays a single folder.
    EXPECT_EQ(PreferenceStore::FolderFor("x/y"), root + "/.config/x_y");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(PreferenceStoreTest, ProcessesWritingAtOnceLoseNoKey)
{
    constexpr int processes = 4;
    constexpr int writes = 40;
    std::vector<pid_t> children;
    // Four processes each write their own key 40 times; if two saves both read the file before
    // either replaced it, one key would be lost, so every key must end at its last value, 39.
    for (int p = 0; p < processes; ++p)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            // The forked child leaves through _exit so it does not run the parent's test teardown
            // or exit handlers.
            bool ok = true;
            for (int i = 0; i < writes; ++i)
                ok = Store().Write("key" + std::to_string(p), B({i})) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < processes; ++p)
        EXPECT_EQ(Store().Read("key" + std::to_string(p)), B({writes - 1})) << p;
    // No save may mistake another's in-progress file for an unreadable one and keep it aside.
    EXPECT_FALSE(fs::exists(Store().FilePath() + ".unreadable-1"));
}

TEST_F(PreferenceStoreTest, AFifoInPlaceOfTheFileReadsAsMissingAtOnceAndIsNotReplaced)
{
    fs::create_directories(root + "/app");
    ASSERT_EQ(::mkfifo(Store().FilePath().c_str(), 0600), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // Opening a FIFO for reading blocks until a writer appears, so Read must report missing
        // without waiting, and Write must fail rather than replace the FIFO.
        const bool readNothing = !Store().Read("Topmost").has_value();
        const bool refusedWrite = !Store().Write("Topmost", B({0x31, 0x00}));
        ::_exit(readNothing && refusedWrite ? 0 : 1);
    }
    EXPECT_EQ(WaitWithDeadline(pid, 20), 0);
    EXPECT_TRUE(fs::is_fifo(Store().FilePath()));
}

TEST_F(PreferenceStoreTest, WritersKilledInTheMiddleOfASaveLeaveAtMostOneTemporaryWhichTheNextSaveClears)
{
    ASSERT_TRUE(Store().Write("Topmost", B({0x30, 0x00})));
    for (int round = 0; round < 20; ++round)
    {
        // The child writes one byte after its first completed save and the parent blocks on
        // reading it, so no kill lands before that save.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            ::close(started[0]);
            // Saves in an endless loop; the child ends only by SIGKILL.
            for (int i = 0;; ++i)
            {
                Store().Write("Pot Control", B({i & 0xFF}));
                if (i == 0 && ::write(started[1], "s", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(started[1]);
        char signal = 0;
        EXPECT_EQ(::read(started[0], &signal, 1), 1) << "round " << round << ": the writer ended before its first save";
        ::close(started[0]);
        // Kill points spread over several saves.
        ::usleep(static_cast<useconds_t>(150 * round));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // After the kill only the file, its lock and at most one temporary named ".host.prefs.…"
        // may remain; the second check fails on any other leftover.
        std::set<std::string> left = FolderEntries(root + "/app");
        left.erase("host.prefs");
        left.erase("host.prefs.lock");
        const auto temporaries = std::count_if(left.begin(), left.end(), [](const std::string& name) {
            return name.rfind(".host.prefs.", 0) == 0;
        });
        EXPECT_LE(temporaries, 1) << "round " << round;
        EXPECT_EQ(static_cast<std::size_t>(temporaries), left.size()) << "round " << round;
    }
    // The next save must clear the leftover temporary while keeping the Topmost value from before
    // the kills.
    ASSERT_TRUE(Store().Write("Display Notes", B({0x31, 0x00})));
    EXPECT_EQ(FolderEntries(root + "/app"), (std::set<std::string>{"host.prefs", "host.prefs.lock"}));
    EXPECT_EQ(Store().Read("Topmost"), B({0x30, 0x00}));
    EXPECT_EQ(Store().Read("Display Notes"), B({0x31, 0x00}));
}

TEST_F(PreferenceStoreTest, TemporariesOfEarlierWritersAreClearedByTheNextSaveAndNothingElse)
{
    fs::create_directories(root + "/app");
    for (const char* name : {"host.prefs.tmp", "host.prefs.tmp-123", "host.prefs.tmp-4194304", "host.prefs.tmp-",
                             "host.prefs.tmp-12x", "host.prefs.tmp-notes", "other.prefs.tmp-77", ".host.prefs.4242-0",
                             ".host.prefs.Qx81Zp", ".host.prefs", ".other.prefs.Qx81Zp"})
        std::ofstream(root + "/app/" + name) << "Topmost=3100\n";
    ASSERT_TRUE(Store().Write("Topmost", B({0x30, 0x00})));
    // Removed are "host.prefs.tmp", "host.prefs.tmp-" followed only by digits (e.g. "-123"), and
    // ".host.prefs." followed by anything. "host.prefs.tmp-", "-12x", bare ".host.prefs" and other
    // stores' files stay.
    EXPECT_EQ(FolderEntries(root + "/app"),
              (std::set<std::string>{"host.prefs", "host.prefs.lock", "host.prefs.tmp-", "host.prefs.tmp-12x",
                                     "host.prefs.tmp-notes", "other.prefs.tmp-77", ".host.prefs",
                                     ".other.prefs.Qx81Zp"}));
    // The leftovers held 3100, so the result must come from this write and not from any leftover.
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3000\n");
}

TEST_F(PreferenceStoreTest, AHeldLockDelaysNoReadAndAWriteGivesUpOnItInsteadOfWaitingForever)
{
    ASSERT_TRUE(Store().Write("Topmost", B({0x31, 0x00})));
    // A stopped or hung writer in another process holds the lock.
    const FileDescriptor held(::open((Store().FilePath() + ".lock").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // Read must not wait on the lock, and Write must give up and return false instead of
        // blocking.
        const bool read = Store().Read("Topmost") == B({0x31, 0x00});
        const bool refused = !Store().Write("Pot Control", B({0x30, 0x00}));
        ::_exit(read && refused ? 0 : 1);
    }
    // A deadline on the child turns a Write that waits forever into a failure.
    EXPECT_EQ(WaitWithDeadline(pid, 30), 0);
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3100\n");
}

TEST_F(PreferenceStoreTest, WritesThatGiveUpOnAHeldLockLeaveNoThreadAndNoDescriptorBehind)
{
    ASSERT_TRUE(Store().Write("Topmost", B({0x31, 0x00})));
    const FileDescriptor held(::open((Store().FilePath() + ".lock").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);

    // A process of its own, so that only the writes' threads and descriptors are counted.
    const std::string counts = InChild([this] {
        // Counts come from /proc, so they cover every thread and descriptor in the child.
        const auto count = [] {
            return "threads " + std::to_string(EntriesIn("/proc/self/task")) + ", descriptors " +
                   std::to_string(EntriesIn("/proc/self/fd"));
        };
        const std::string before = count();
        bool refused = true;
        for (int i = 0; i < 2; ++i)
            refused = !Store().Write("Pot Control", B({0x30 + i, 0x00})) && refused;
        const std::string after = count();
        return std::string(refused ? "" : "a write went through; ") + before + " -> " + after;
    });

    // The part after " -> " is the after-count; the whole string equals "X -> X" only when both
    // writes were refused and the counts did not change.
    const std::string unchanged = counts.substr(counts.find(" -> ") + 4);
    EXPECT_EQ(counts, unchanged + " -> " + unchanged);
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3100\n");
}

TEST_F(PreferenceStoreTest, DefaultsAreWrittenOnlyForTheKeysTheStoreDoesNotHold)
{
    // In the last case the unreadable Topmost counts as not held, so its default is appended after
    // Pot Control and the original is kept aside.
    struct Case
    {
        const char* name;
        std::string before;
        std::string after;
        int replacements;
        bool keptAside;
    } cases[] = {
        {"no file yet", "", "Topmost=3000\nPot Control=3000\n", 1, false},
        {"one key held", "Topmost=3100\n", "Topmost=3100\nPot Control=3000\n", 1, false},
        {"both keys held", "Pot Control=3200\nTopmost=3100\n", "Pot Control=3200\nTopmost=3100\n", 0, false},
        {"a key whose line cannot be read", "Topmost=zz\nPot Control=3200\n", "Pot Control=3200\nTopmost=3000\n", 1,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so no file or kept-aside copy carries over.
        fs::remove_all(root + "/app");
        if (!c.before.empty())
            WriteFileText(c.before);
        // replacements must be 0 when both keys are held, so WriteMissing then leaves the file
        // untouched.
        FileReplacements writes(Store().FilePath());

        EXPECT_TRUE(Store().WriteMissing({{"Topmost", B({0x30, 0x00})}, {"Pot Control", B({0x30, 0x00})}}));

        EXPECT_EQ(FileText(Store().FilePath()), c.after);
        EXPECT_EQ(writes.Count(), c.replacements);
        EXPECT_EQ(fs::exists(Store().FilePath() + ".unreadable-1"), c.keptAside);
    }
}

TEST_F(PreferenceStoreTest, AFileOverFourMebibytesReadsAsEmptyAndIsKeptAsideForAFreshOne)
{
    constexpr std::size_t limit = 4 * 1024 * 1024;
    const std::string line = "Topmost=3100\n";
    // Empty lines are skipped when read, so only the size tells the two apart.
    const std::string atLimit = line + std::string(limit - line.size(), '\n');
    const std::string overLimit = atLimit + "\n";

    WriteFileText(atLimit);
    EXPECT_EQ(Store().Read("Topmost"), B({0x31, 0x00}));
    ASSERT_TRUE(Store().Write("Pot Control", B({0x32, 0x00})));
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3100\nPot Control=3200\n");
    EXPECT_FALSE(fs::exists(Store().FilePath() + ".unreadable-1"));

    // Over the limit the whole file reads as empty, so the write keeps only the new key, and a
    // later write appends normally.
    WriteFileText(overLimit);
    EXPECT_FALSE(Store().Read("Topmost").has_value());
    ASSERT_TRUE(Store().Write("Pot Control", B({0x32, 0x00})));
    EXPECT_EQ(FileText(Store().FilePath()), "Pot Control=3200\n");
    EXPECT_EQ(FileText(Store().FilePath() + ".unreadable-1"), overLimit);
    ASSERT_TRUE(Store().Write("Topmost", B({0x30, 0x00})));
    EXPECT_EQ(FileText(Store().FilePath()), "Pot Control=3200\nTopmost=3000\n");
}

TEST_F(PreferenceStoreTest, AStoreFileThatIsASymbolicLinkIsWrittenThroughAndStaysALink)
{
    struct Case
    {
        const char* name;
        std::string before;
        std::string after;
        bool keptAside;
    } cases[] = {
        {"readable", "Topmost=3100\n", "Topmost=3100\nPot Control=3200\n", false},
        {"with an unreadable line", "Topmost=zz\nDisplay Notes=3100\n", "Display Notes=3100\nPot Control=3200\n",
         true},
        {"over 4 MiB", "Topmost=3100\n" + std::string(4 * 1024 * 1024, '\n'), "Pot Control=3200\n", true},
    };
    for (const auto& c : cases)
    {
        fs::remove_all(root);
        fs::create_directories(root + "/app");
        fs::create_directories(root + "/dotfiles");
        const std::string target = root + "/dotfiles/rq5.prefs";
        std::ofstream(target, std::ios::binary) << c.before;
        // Relative, as dotfile managers make them.
        fs::create_symlink("../dotfiles/rq5.prefs", Store().FilePath());

        ASSERT_TRUE(Store().Write("Pot Control", B({0x32, 0x00}))) << c.name;
        // The write replaces the target's contents through the link and leaves the link itself in
        // place.
        EXPECT_TRUE(fs::is_symlink(Store().FilePath())) << c.name;
        EXPECT_EQ(FileText(target), c.after) << c.name;
        EXPECT_EQ(Store().Read("Pot Control"), B({0x32, 0x00})) << c.name;
        if (c.keptAside)
            EXPECT_EQ(FileText(Store().FilePath() + ".unreadable-1"), c.before) << c.name;
        else
            EXPECT_FALSE(fs::exists(Store().FilePath() + ".unreadable-1")) << c.name;
        // No temporary or kept-aside copy may appear beside the target; the ".unreadable-1" copy
        // sits beside the link instead.
        EXPECT_EQ(FolderEntries(root + "/dotfiles"), std::set<std::string>{"rq5.prefs"}) << c.name;
    }
}
