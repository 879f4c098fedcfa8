/*
 * Checks UrlOpener against a fake xdg-open placed first on PATH, which writes each argument
 * followed by a NUL to the file named by RQ5_OPENER_LOG. The fixture makes a fresh temporary
 * folder for each test, writes the fake there, and restores PATH and clears the log variable
 * afterwards. RecordedArguments splits the log back into arguments. The tests cover how an address
 * is passed, the signal state a started program sees, refused opens, and how ended children are
 * reaped.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/UrlOpener.h"
#include "tests/support/EditorSignalState.h"

namespace fs = std::filesystem;

namespace
{
// A stand-in for xdg-open on PATH that writes its arguments, each followed by a
// NUL, to the file named by RQ5_OPENER_LOG.
class UrlOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char tmpl[] = "/tmp/rq5-opener-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        const std::string fake = root + "/xdg-open";
        std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$RQ5_OPENER_LOG\"\n";
        fs::permissions(fake, fs::perms::owner_all);
        // An unset PATH is saved as an empty string, and the fake's folder is put in front so it
        // is found before any real xdg-open.
        savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ::setenv("PATH", (root + ":" + savedPath).c_str(), 1);
        ::setenv("RQ5_OPENER_LOG", (root + "/argv").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        ::unsetenv("RQ5_OPENER_LOG");
        fs::remove_all(root);
    }

    std::vector<std::string> RecordedArguments() const
    {
        std::ifstream in(root + "/argv", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<std::string> args;
        std::string all = ss.str();
        std::size_t start = 0;
        // Only NUL-terminated pieces become arguments; any text after the last NUL is dropped.
        for (std::size_t nul; (nul = all.find('\0', start)) != std::string::npos; start = nul + 1)
            args.push_back(all.substr(start, nul - start));
        return args;
    }

    std::string root;
    std::string savedPath;
};
}

TEST_F(UrlOpenerTest, TheAddressReachesTheOpenerAsOneArgumentWhateverItHolds)
{
    // These addresses hold spaces, ;, $(), backquotes, quotes and a newline, or look like an
    // option. The fake must receive each one unchanged as its only argument.
    const char* addresses[] = {
        "https://www.example.com/rq5",
        "https://example.com/a b?x=1&y=2",
        "x; touch /tmp/rq5-should-not-exist",
        "$(id) `id` | cat > /dev/null",
        "it's \"quoted\"\nand on two lines",
        "--help",
    };
    for (const char* url : addresses)
    {
        UrlOpener opener;
        ASSERT_GT(opener.Open(url), 0) << url;
        opener.WaitAll();
        EXPECT_EQ(RecordedArguments(), std::vector<std::string>{url});
        fs::remove(root + "/argv");
    }
    // The touch inside the third address would have made this file only if a shell had run the
    // address.
    EXPECT_FALSE(fs::exists("/tmp/rq5-should-not-exist"));
}

// The opener hands the signal state on to the browser it starts.
TEST_F(UrlOpenerTest, TheOpenerStartsWithEverySignalAtItsDefaultAndNoneBlocked)
{
    const std::string reporter = root + "/report-signals";
    // The reporter writes its own SigBlk and SigIgn status lines, so the log shows the mask and
    // ignored set it started with.
    std::ofstream(reporter) << "#!/bin/sh\nexec grep -E '^Sig(Blk|Ign):' /proc/self/status > \"$RQ5_OPENER_LOG\"\n";
    fs::permissions(reporter, fs::perms::owner_all);
    UrlOpener opener(reporter);
    {
        // SIGXFSZ is ignored and SIGUSR1 blocked only while Open runs. A child inherits both
        // across fork and exec, so the opener must reset them itself.
        const EditorSignalState editorSignals;
        ASSERT_GT(opener.Open("https://example.com"), 0);
    }
    opener.WaitAll();
    std::ifstream in(root + "/argv");
    std::stringstream status;
    status << in.rdbuf();
    EXPECT_EQ(status.str(), EditorSignalState::kDefaultStatus);
}

// Open returns -1 for a null address, an empty address, or an opener program that cannot be found,
// and in each case no log file is written.
TEST_F(UrlOpenerTest, NothingStartsForAnEmptyAddressOrAMissingProgram)
{
    UrlOpener opener;
    EXPECT_EQ(opener.Open(nullptr), -1);
    EXPECT_EQ(opener.Open(""), -1);
    UrlOpener missing("rq5-no-such-opener");
    EXPECT_EQ(missing.Open("https://example.com"), -1);
    EXPECT_FALSE(fs::exists(root + "/argv"));
}

TEST_F(UrlOpenerTest, AnOpenerThatEndsIsReapedWithoutAnotherOpen)
{
    UrlOpener opener;
    const pid_t pid = opener.Open("https://example.com");
    ASSERT_GT(pid, 0);
    // Until it is reaped an ended child stays in the process table as a zombie.
    bool reaped = false;
    // Polls up to 1000 times, 10 ms apart. kill(pid, 0) fails with ESRCH only after the child has
    // been reaped, so UrlOpener must reap it without WaitAll or another Open.
    for (int waited = 0; waited < 1000 && !reaped; ++waited)
    {
        reaped = ::kill(pid, 0) != 0 && errno == ESRCH;
        if (!reaped)
            ::usleep(10000);
    }
    EXPECT_TRUE(reaped);
    opener.WaitAll();
}

TEST_F(UrlOpenerTest, AnotherChildOfTheProgramIsLeftToItsOwnWaiter)
{
    // The test forks its own child, which exits with 7. waitpid on it must still succeed after the
    // opener's WaitAll, so the opener may reap only the children it started.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0)
        ::_exit(7);
    UrlOpener opener;
    ASSERT_GT(opener.Open("https://example.com"), 0);
    opener.WaitAll();
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}
