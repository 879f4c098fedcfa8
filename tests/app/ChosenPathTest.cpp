/*
 * Tests CopyChosenPath on a buffer of RQ5_PATH_BUFFER_SIZE bytes followed by 64 guard bytes of
 * '#', so any write past the buffer shows. A 1023-byte path must fit, and a longer one must be
 * refused with an empty result.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor/app/ChosenPath.h"

namespace
{
// The chooser's buffer with a guard area behind it that must stay untouched.
struct GuardedBuffer
{
    GuardedBuffer() { bytes.fill('#'); }
    char* Path() { return bytes.data(); }
    bool GuardIntact() const
    {
        for (size_t i = RQ5_PATH_BUFFER_SIZE; i < bytes.size(); ++i)
            if (bytes[i] != '#')
                return false;
        return true;
    }
    std::array<char, RQ5_PATH_BUFFER_SIZE + 64> bytes;
};
} // namespace

TEST(ChosenPath, APathOf1023BytesFitsWithItsTerminator)
{
    GuardedBuffer buffer;
    // One slash and 1022 letters make 1023 bytes, expected to fit together with the terminator.
    const std::string path = "/" + std::string(1022, 'a');
    EXPECT_TRUE(CopyChosenPath(path, buffer.Path()));
    EXPECT_EQ(std::string(buffer.Path()), path);
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST(ChosenPath, ALongerPathCountsAsCancelledAndLeavesTheBufferEmpty)
{
    GuardedBuffer buffer;
    // 1024 bytes is one too many: the copy fails and the first byte is set to the terminator.
    EXPECT_FALSE(CopyChosenPath("/" + std::string(1023, 'a'), buffer.Path()));
    EXPECT_EQ(buffer.Path()[0], '\0');
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST(ChosenPath, AUtf8PathIsCopiedByteForByte)
{
    GuardedBuffer buffer;
    // The escaped pair is one two-byte UTF-8 character, which must be copied unchanged.
    const std::string path = "/home/m\xc3\xbcller/Rq5_all.Rq5_all";
    EXPECT_TRUE(CopyChosenPath(path, buffer.Path()));
    EXPECT_EQ(std::string(buffer.Path()), path);
}
