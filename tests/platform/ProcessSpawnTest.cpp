/*
 * Tests SpawnProcess and WaitForProcess by having the shell record what the started program sees:
 * its argument vector and its signal mask and ignored set. They also check the exit status that
 * WaitForProcess reports, and that programs which cannot start give -1 at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ProcessSpawn.h"
#include "tests/support/EditorSignalState.h"

namespace fs = std::filesystem;

namespace
{
class ProcessSpawnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so the template is a writable array.
        char tmpl[] = "/tmp/rq5-spawn-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(root + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string root;
};
}

TEST_F(ProcessSpawnTest, TheProgramStartsWithEverySignalAtItsDefaultAndNoneBlocked)
{
    const std::string out = root + "/signals";
    pid_t pid = -1;
    {
        // Spawning inside this scope checks that the child's /proc status shows the default signal
        // state whatever the parent holds.
        const EditorSignalState editorSignals;
        // The last argument selects PATH search; here it is false, so a full path is given.
        pid = SpawnProcess("/bin/sh",
                           {"sh", "-c", "exec grep -E '^Sig(Blk|Ign):' /proc/self/status > \"$1\"", "sh", out},
                           false);
    }
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitForProcess(pid, true));
    EXPECT_EQ(Read("signals"), EditorSignalState::kDefaultStatus);
}

TEST_F(ProcessSpawnTest, TheProgramGetsTheArgumentVectorAsItIsAndIsWaitedFor)
{
    // sh -c takes the argument after the script as $0 and the rest as $1...
    const std::string script = "printf '%s|' \"$0\" \"$#\" \"$@\" > \"$OUT\"; exit 3";
    ::setenv("OUT", (root + "/args").c_str(), 1);
    const pid_t pid =
        SpawnProcess("/bin/sh", {"sh", "-c", script, "Own Name", "a \"b\"; c", "$(id)", ""}, false);
    ::unsetenv("OUT");
    ASSERT_GT(pid, 0);
    bool failed = true;
    // Exit 3 is an ordinary exit, so failed stays false; it becomes true only when the wait itself
    // fails, as with pid 1 below.
    EXPECT_TRUE(WaitForProcess(pid, true, &failed));
    EXPECT_FALSE(failed);
    // "Own Name" is $0, so $# is 3; the quotes, "$(id)" and the empty argument arrive untouched,
    // so nothing re-parses them.
    EXPECT_EQ(Read("args"), "Own Name|3|a \"b\"; c|$(id)||");
}

TEST_F(ProcessSpawnTest, AProgramThatCannotBeStartedIsReportedAtOnce)
{
    const std::string plain = root + "/not-a-program";
    std::ofstream(plain) << "text\n";
    // A missing path, a plain text file with no execute bit, and a directory.
    const std::string cases[] = {root + "/missing", plain, root};
    for (const std::string& program : cases)
        EXPECT_EQ(SpawnProcess(program, {"x"}, false), -1) << program;
    EXPECT_EQ(SpawnProcess("rq5-no-such-program", {"x"}, true), -1);
    EXPECT_EQ(SpawnProcess("", {"x"}, true), -1);
    // An empty argument vector is refused.
    EXPECT_EQ(SpawnProcess("/bin/true", {}, false), -1);
}

TEST_F(ProcessSpawnTest, OnlyAPathSearchFindsAProgramByItsName)
{
    EXPECT_EQ(SpawnProcess("true", {"true"}, false), -1);
    const pid_t pid = SpawnProcess("true", {"true"}, true);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitForProcess(pid, true));
}

TEST_F(ProcessSpawnTest, AWaitForAProcessThatIsNotOurChildFails)
{
    bool failed = false;
    // The call returns true but reports the failure through failed.
    EXPECT_TRUE(WaitForProcess(1, true, &failed));
    EXPECT_TRUE(failed);
}
