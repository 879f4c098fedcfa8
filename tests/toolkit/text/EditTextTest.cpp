/*
 * Tests CCEditText's two text filters. Clean turns typed text into the string to commit: it maps
 * tabs to spaces, removes control bytes, trims the ends, truncates to maxLen, and caps the length
 * at 127. It reports false when nothing is left. Accept filters keystrokes into printable ASCII
 * within the room that remains.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/text/CCEditText.h"

TEST(EditText, TypedTextIsCleanedBeforeItIsCommitted)
{
    // The "abc     tail" case shows that truncation to 5 happens before trimming: "abc  " is cut
    // first, then its trailing blanks go. The 200-byte case shows that the 127 cap wins over a
    // maxLen of 500.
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
    // The "stale" prefill shows that a null input still clears the output.
    char out[CCEDIT_TEXT_SIZE] = "stale";
    EXPECT_FALSE(CCEditText::Clean(nullptr, 16, out));
    EXPECT_EQ(out[0], '\0');
}

TEST(EditText, AFieldTakesOnlyPrintableAsciiAndStopsAtTheCommitsLimit)
{
    // kept is the length already in the field, so the room left is maxLen minus kept. For example,
    // 15 minus 14 leaves 1, which keeps only "a". Bytes from 0x80 up are dropped, while tab, CR,
    // LF and DEL each become a space.
    struct Case
    {
        const char* typed;
        std::size_t kept;
        u16 maxLen;
        std::string accepted;
    } cases[] = {
        {"B\xc3\xbchne S\xc3\xbc" "d", 0, 15, "Bhne Sd"},
        {"\xe2\x82\xac" "5 \xf0\x9f\x8e\xb8", 0, 255, "5 "},
        {"Front of house desk", 0, 15, "Front of house "},
        {"abc", 14, 15, "a"},
        {"abc", 15, 15, ""},
        {"abc", 16, 15, ""},
        {"a\tb\r\n", 0, 15, "a b  "},
        {" ~\x7f", 0, 15, " ~ "},
        {"name", 0, 0, ""},
        {"", 0, 15, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCEditText::Accept(c.typed, c.kept, c.maxLen), c.accepted) << c.typed << " after " << c.kept;
    // The 127-byte cap also applies here, even when maxLen allows 255.
    EXPECT_EQ(CCEditText::Accept(std::string(200, 'x').c_str(), 0, 255), std::string(127, 'x'));
    EXPECT_EQ(CCEditText::Accept(nullptr, 0, 15), "");
}
