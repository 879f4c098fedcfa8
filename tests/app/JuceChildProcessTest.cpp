#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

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

TEST(JuceChildProcess, AProgramThatCannotBeRunIsNotStarted)
{
    juce::ChildProcess child;
    EXPECT_FALSE(child.start("rq5-no-such-program --version"));
    EXPECT_FALSE(child.isRunning());
}
} // namespace
