/*
 * Checks ExistingFolderOrHome with HOME pointed at a fresh temporary folder, which TearDown
 * restores and removes. The path is returned only when it names an existing folder. HOME is
 * returned when the path is missing, names a regular file, or is empty.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/UserFolders.h"

namespace
{
class UserFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/rq5-user-folders-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        const char* home = std::getenv("HOME");
        savedHome = home != nullptr ? home : "";
        ::setenv("HOME", root.c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("HOME", savedHome.c_str(), 1);
        // remove_all also deletes the Documents folder or file that the test made.
        std::filesystem::remove_all(root);
    }

    std::string root;
    std::string savedHome;
};
}

TEST_F(UserFoldersTest, AChooserStartsInTheDocumentsFolderOnlyWhenItIsThereAndElseAtHome)
{
    const std::string documents = root + "/Documents";
    EXPECT_EQ(ExistingFolderOrHome(documents), root) << "never made";
    std::ofstream(documents) << "a file of that name";
    EXPECT_EQ(ExistingFolderOrHome(documents), root) << "a file, not a folder";
    std::filesystem::remove(documents);
    ASSERT_EQ(::mkdir(documents.c_str(), 0700), 0);
    EXPECT_EQ(ExistingFolderOrHome(documents), documents);
    EXPECT_EQ(ExistingFolderOrHome(""), root);
}
