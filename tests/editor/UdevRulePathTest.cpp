/*
 * Tests UdevRulePathFor, which maps a program's folder to its udev rule file. The file under
 * lib/udev/rules.d of the folder's parent prefix comes first, then resources/linux. A match counts
 * only if it is a regular file, and the path is returned canonical. Each test gets a fresh mkdtemp
 * prefix with a bin folder, and Rule writes a one-line rule into a subfolder and returns its path.
 * DefaultUdevRulePath is checked against the running test program's own tree.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/UdevRulePath.h"

namespace
{
namespace fs = std::filesystem;

// A prefix of its own per test, removed with everything in it.
class UdevRulePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array.
        char name[] = "/tmp/rq5-udev-rule-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        prefix = name;
        fs::create_directories(prefix + "/bin");
    }
    void TearDown() override
    {
        // remove_all with an error_code does not throw, so a failed cleanup cannot throw out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
    }

    std::string Rule(const std::string& folder)
    {
        fs::create_directories(prefix + "/" + folder);
        const std::string path = prefix + "/" + folder + "/70-rq5-velvaneth.rules";
        // The temporary ofstream is flushed and closed at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(path) << "SUBSYSTEM==\"hidraw\"\n";
        return path;
    }

    std::string prefix;
};
}

TEST_F(UdevRulePathTest, AnInstalledProgramNamesTheRuleUnderItsPrefix)
{
    const std::string installed = Rule("lib/udev/rules.d");
    EXPECT_EQ(UdevRulePathFor(prefix + "/bin"), installed);
    Rule("resources/linux");
    EXPECT_EQ(UdevRulePathFor(prefix + "/bin"), installed) << "the installed rule comes first";
}

TEST_F(UdevRulePathTest, AProgramOfTheBuildTreeNamesTheBuildsRule)
{
    EXPECT_EQ(UdevRulePathFor(prefix + "/bin"), Rule("resources/linux"));
}

TEST_F(UdevRulePathTest, WithoutARuleBesideItTheProgramNamesNone)
{
    EXPECT_EQ(UdevRulePathFor(prefix + "/bin"), "");
    // A directory with the rule's file name must not be taken for the rule.
    fs::create_directories(prefix + "/lib/udev/rules.d/70-rq5-velvaneth.rules");
    EXPECT_EQ(UdevRulePathFor(prefix + "/bin"), "") << "a folder of that name is no rule";
    // An empty program folder gives an empty path as well.
    EXPECT_EQ(UdevRulePathFor(""), "");
}

TEST_F(UdevRulePathTest, ThePathHasNoDotsOrLinks)
{
    const std::string rule = Rule("resources/linux");
    fs::create_directories(prefix + "/elsewhere");
    // elsewhere/bin is a symlink to bin, so the lookup from it must end at the same rule, with the
    // link resolved.
    fs::create_directory_symlink(prefix + "/bin", prefix + "/elsewhere/bin");
    EXPECT_EQ(UdevRulePathFor(prefix + "/elsewhere/bin"), fs::canonical(rule).string());
}

TEST_F(UdevRulePathTest, TheTestProgramBesideTheBuildsRuleNamesIt)
{
    // Here the folder is the running test program's own, not one passed in; the result must be
    // absolute, a regular file with the rule's name, and free of "/../".
    const std::string path = DefaultUdevRulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(fs::path(path).filename(), "70-rq5-velvaneth.rules");
    EXPECT_EQ(path.find("/../"), std::string::npos) << path;
}
