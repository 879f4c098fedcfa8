#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "tests/support/EditorSignalState.h"

// The framework starts helpers of its own (gsettings for the desktop's scale, the file
// choosers' dialogs): what a helper prints comes back through the pipe, and a helper
// that cannot be run is reported at once instead of as a child that ends with 255.
namespace
{
struct ChildCase
{
    const char* script;
    int streams;
    const char* output;
    juce::uint32 exitCode;
};

class JuceChildProcessTest : public ::testing::TestWithParam<ChildCase>
{
};

TEST_P(JuceChildProcessTest, TheWantedStreamsComeThroughThePipeAndTheExitCodeIsKept)
{
    const ChildCase& c = GetParam();
    juce::ChildProcess child;
    ASSERT_TRUE(child.start(juce::StringArray{"sh", "-c", c.script}, c.streams));
    EXPECT_EQ(child.readAllProcessOutput(), juce::String(c.output));
    ASSERT_TRUE(child.waitForProcessToFinish(10000));
    EXPECT_EQ(child.getExitCode(), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, JuceChildProcessTest,
    ::testing::Values(ChildCase{"echo out; echo err >&2", juce::ChildProcess::wantStdOut, "out\n", 0},
                      ChildCase{"echo out; echo err >&2", juce::ChildProcess::wantStdErr, "err\n", 0},
                      ChildCase{"echo out; echo err >&2; exit 3",
                                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr, "out\nerr\n", 3},
                      ChildCase{"echo out; echo err >&2", 0, "", 0}));

juce::String HelperOutput(const juce::StringArray& command)
{
    juce::ChildProcess child;
    if (!child.start(command, juce::ChildProcess::wantStdOut))
        return "not started";
    const juce::String output = child.readAllProcessOutput();
    child.waitForProcessToFinish(10000);
    return output;
}

TEST(JuceChildProcess, AHelperStartsWithEverySignalAtItsDefaultAndNoneBlocked)
{
    juce::String output;
    {
        const EditorSignalState editorSignals;
        output = HelperOutput({"grep", "-E", "^Sig(Blk|Ign):", "/proc/self/status"});
    }
    EXPECT_EQ(output.toStdString(), EditorSignalState::kDefaultStatus);
}

TEST(JuceChildProcess, AHelperGetsOnlyTheStandardStreams)
{
    // Open without close-on-exec, as a library may leave one.
    const int stray = ::fcntl(STDIN_FILENO, F_DUPFD, 90);
    ASSERT_GE(stray, 90);
    // ls lists its own reading of the folder as the lowest free descriptor, 3.
    const juce::String output = HelperOutput({"ls", "/proc/self/fd"});
    ::close(stray);
    EXPECT_EQ(output.toStdString(), "0\n1\n2\n3\n");
}

TEST(JuceChildProcess, AProgramThatCannotBeRunIsNotStarted)
{
    juce::ChildProcess child;
    EXPECT_FALSE(child.start("rq5-no-such-program --version"));
    EXPECT_FALSE(child.isRunning());
}
} // namespace
