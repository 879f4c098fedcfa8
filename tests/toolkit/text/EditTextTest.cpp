#include <gtest/gtest.h>

#include <string>

#include "toolkit/text/CCEditText.h"

TEST(EditText, TypedTextIsCleanedBeforeItIsCommitted)
{
    struct Case
    {
        std::string typed;
        u16 maxLen;
        bool committed;
        std::string text;
    } cases[] = {
        {"  My Rq5  ", 16, true, "My Rq5"},
        {"My\tRq5", 16, true, "My Rq5"},
        {"\x7f\x01" "Bass\r\n", 16, true, "Bass"},
        {"", 16, false, ""},
        {"   \t \x1f ", 16, false, ""},
        {"0123456789abcdefXYZ", 16, true, "0123456789abcdef"},
        {"abc     tail", 5, true, "abc"},
        {std::string(200, 'x'), 500, true, std::string(127, 'x')},
        {"caf\xc3\xa9", 16, true, "caf\xc3\xa9"},
        {"name", 0, false, ""},
    };
    for (const auto& c : cases)
    {
        char out[CCEDIT_TEXT_SIZE];
        EXPECT_EQ(CCEditText::Clean(c.typed.c_str(), c.maxLen, out), c.committed) << c.typed;
        EXPECT_EQ(std::string(out), c.text) << c.typed;
    }
}

TEST(EditText, NoFieldTextMeansNothingToCommit)
{
    char out[CCEDIT_TEXT_SIZE] = "stale";
    EXPECT_FALSE(CCEditText::Clean(nullptr, 16, out));
    EXPECT_EQ(out[0], '\0');
}
