/*
 * Tests for the toolkit's process-wide state. Start and stop calls are counted: the bitmap cache,
 * default font, font cache and preference manager list appear at the first CCInitToolkit and
 * disappear only at the matching last CCExitToolkit, and an unmatched stop leaves the count at
 * zero. The string registry keeps the first value given for an id, and a read of an unset id fixes
 * it as empty. Hooks are stored by kind. TraceLog formats its arguments without writing anything.
 * All of this state is shared, so each test returns the count to zero and clears any hook it set.
 */
#include <gtest/gtest.h>

#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/services/CCPreferenceManagerList.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/core/TraceLog.h"

namespace
{
void SomeHook() {}
void OtherHook() {}
} // namespace

TEST(ToolkitStart, ServicesLiveFromTheFirstStartToTheMatchingLastStop)
{
    // This is an ASSERT because every later check about null services is meaningless if an earlier
    // test left the toolkit running.
    ASSERT_EQ(CCToolkitCount(), 0u);
    EXPECT_EQ(CCGetBitmapCache(), nullptr);
    EXPECT_EQ(CCGetDefaultFont(), nullptr);
    CCInitToolkit();
    // The second start raises the count to 2, so the first stop below must leave the same cache
    // alive, as the check after it shows.
    CCInitToolkit();
    CCBitmapCache* cache = CCGetBitmapCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(CCPreferenceManagerList::Exists());
    CCFont* font = CCGetDefaultFont();
    EXPECT_NE(font, nullptr);
    // The default font is created once and the same pointer is returned on later calls.
    EXPECT_EQ(CCGetDefaultFont(), font);
    CCExitToolkit();
    EXPECT_EQ(CCGetBitmapCache(), cache);
    EXPECT_TRUE(CCFontCache::IsStarted());
    CCExitToolkit();
    EXPECT_EQ(CCGetBitmapCache(), nullptr);
    EXPECT_FALSE(CCFontCache::IsStarted());
    EXPECT_FALSE(CCPreferenceManagerList::Exists());
}

TEST(ToolkitStart, AStopWithoutAStartDoesNotWrapTheCount)
{
    // Stopping at count 0 must leave the unsigned count at 0, not wrap it. Otherwise the single
    // start and stop that follow would not create and destroy the cache.
    CCExitToolkit();
    EXPECT_EQ(CCToolkitCount(), 0u);
    CCInitToolkit();
    EXPECT_NE(CCGetBitmapCache(), nullptr);
    CCExitToolkit();
    EXPECT_EQ(CCGetBitmapCache(), nullptr);
}

TEST(StringRegistry, TheFirstValueStaysAndAReadBeforeASetFixesTheEmptyString)
{
    // The second Set is ignored, so "a" stays. Reading id 1008 before any Set returns "" and fixes
    // that value, so the later Set of 1008 has no effect.
    CCStringRegistry::Set(1004, "a");
    CCStringRegistry::Set(1004, "b");
    EXPECT_EQ(CCStringRegistry::Get(1004), "a");
    EXPECT_EQ(CCStringRegistry::Get(1008), "");
    CCStringRegistry::Set(1008, "Rq5.dat");
    EXPECT_EQ(CCStringRegistry::Get(1008), "");
}

TEST(StringRegistry, AnswersAfterTheToolkitStops)
{
    // Registry values outlive the toolkit, so a stop does not clear them.
    CCInitToolkit();
    CCStringRegistry::Set(1003, "icon.png");
    CCExitToolkit();
    EXPECT_EQ(CCStringRegistry::Get(1003), "icon.png");
}

TEST(Hooks, EachKindFillsItsSlotAndUnknownKindsAreIgnored)
{
    // Kind 1 fills the default-font slot. Kinds 3 and -1 change nothing, and the resource-data
    // slot stays null.
    CCSetHook(1, &SomeHook);
    EXPECT_EQ(CCGetDefaultFontHook(), &SomeHook);
    CCSetHook(3, &OtherHook);
    CCSetHook(-1, &OtherHook);
    EXPECT_EQ(CCGetDefaultFontHook(), &SomeHook);
    CCSetHook(CCHOOK_DEFAULT_FONT, &OtherHook);
    EXPECT_EQ(CCGetDefaultFontHook(), &OtherHook);
    EXPECT_EQ(CCGetResourceDataHook(), nullptr);
    // The slot is cleared so that later tests in the same process start without this hook.
    CCSetHook(CCHOOK_DEFAULT_FONT, static_cast<CCHookFunction>(nullptr));
}

TEST(TraceLog, FormatsWithoutOutput)
{
    // Both streams are captured because TraceLog must write to neither of them.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TraceLog("\n create ui %d %s", 1, "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
