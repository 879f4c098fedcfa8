#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "toolkit/core/CCPrefault.h"

// Whole pages, a part of one at either end, less than a page, and nothing: whatever the
// range, its bytes and the bytes around it keep what they held.
TEST(Prefault, PrefaultingAnyRangeKeepsEveryByteAsItWas)
{
    constexpr std::size_t kBytes = 5 * 4096 + 3000;
    const auto pattern = [](std::size_t i) { return static_cast<unsigned char>(i * 31 + 7); };
    struct Range
    {
        std::size_t offset, bytes;
    };
    const Range ranges[] = {{0, kBytes}, {100, 3 * 4096 + 17}, {4000, 200}, {10, 0}};
    for (const Range& range : ranges)
    {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBytes]);
        for (std::size_t i = 0; i < kBytes; ++i)
            buffer[i] = pattern(i);
        CCPrefaultForWriting(buffer.get() + range.offset, range.bytes);
        for (std::size_t i = 0; i < kBytes; ++i)
            ASSERT_EQ(buffer[i], pattern(i)) << "byte " << i << " of the range at " << range.offset;
    }
}

TEST(Prefault, AFreshBufferIsWritableAfterItsPagesWerePrefaulted)
{
    constexpr std::size_t kBytes = 64 * 4096;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBytes]);
    CCPrefaultForWriting(buffer.get(), kBytes);
    for (std::size_t i = 0; i < kBytes; ++i)
        buffer[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(buffer[kBytes - 1], static_cast<unsigned char>(kBytes - 1));
    CCPrefaultForWriting(nullptr, kBytes);
}
