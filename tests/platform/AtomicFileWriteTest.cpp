#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/AtomicFileWrite.h"
#include "tests/support/ForkedChild.h"

namespace fs = std::filesystem;

namespace
{
// A fresh folder per test that the second user may enter.
class AtomicFileWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/rq5-atomic-write-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        ::chmod(root.c_str(), 0755);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A folder below the test's own with this mode and owner.
    std::string Folder(const std::string& name, mode_t mode, uid_t owner = 0, gid_t group = 0) const
    {
        const std::string path = root + "/" + name;
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        EXPECT_EQ(::chown(path.c_str(), owner, group), 0) << path;
        EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
        return path;
    }

    static void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644, uid_t owner = 0)
    {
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
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    static int Write(const std::string& path, const std::string& text)
    {
        return AtomicFileWrite(path.c_str(), text.data(), text.size());
    }

    std::string root;
};

std::string ErrorText(int error) { return error == 0 ? "written" : std::strerror(error); }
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

            const int result = Write(link, "settings");

            EXPECT_EQ(ErrorText(result), ErrorText(c.followed ? 0 : EACCES));
            EXPECT_TRUE(IsLink(link)) << "the link itself stays";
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
    ASSERT_EQ(::symlink("sub/second", (root + "/first").c_str()), 0);
    ASSERT_EQ(::symlink("../real", (sub + "/second").c_str()), 0);

    EXPECT_EQ(Write(root + "/first", "through two links"), 0);

    EXPECT_EQ(ReadText(root + "/real"), "through two links");
    EXPECT_TRUE(IsLink(root + "/first"));
    EXPECT_TRUE(IsLink(sub + "/second"));
    EXPECT_EQ(Names(root), (std::set<std::string>{"first", "real", "sub"}));
}

TEST_F(AtomicFileWriteTest, ALinkThatLeadsBackToItselfIsRefusedAndStays)
{
    ASSERT_EQ(::symlink("loop", (root + "/loop").c_str()), 0);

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
        for (int n = 0; n < 10000; ++n)
        {
            const std::string name = shared + "/.mine.Rq5_all." + std::to_string(::getppid()) + "-" + std::to_string(n);
            if (::symlink("/nowhere", name.c_str()) != 0)
                return std::string("could not plant ") + name;
        }
        return std::string();
    });
    ASSERT_EQ(planted, "");

    EXPECT_EQ(ErrorText(Write(shared + "/mine.Rq5_all", "saved")), ErrorText(0));

    EXPECT_EQ(ReadText(shared + "/mine.Rq5_all"), "saved");
    EXPECT_EQ(Names(shared).size(), 10001u);
}

TEST_F(AtomicFileWriteTest, AFolderRenamedWhileWritingKeepsNoTemporaryFile)
{
    const std::string folder = Folder("work", 0755);
    const std::string moved = root + "/moved";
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
    for (int i = 0; written < 100 || swaps < 100; ++i)
        written += Write(folder + "/settings.Rq5_all", "settings " + std::to_string(i)) == 0;
    done = true;
    mover.join();

    for (const auto& entry : fs::directory_iterator(root))
    {
        if (!entry.is_directory())
            continue;
        for (const std::string& name : Names(entry.path().string()))
            EXPECT_EQ(name, "settings.Rq5_all") << "left in " << entry.path();
    }
}
