/*
 * Tests the page manager's fader, which steps an object's alpha toward a target over time and
 * sends a message when it gets there. FakeClockScope installs a clock the test sets by hand
 * through CCSetClock. Fades on an open manager run on the fade thread, so Eventually polls for
 * their results under the manager's mutex. The tests cover Step's timing per alpha unit, fades
 * that replace one another, stopping, setting the alpha directly, deleting an object mid-fade and
 * destroying the manager mid-fade.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "../support/TestPage.h"
#include "toolkit/time/CCClock.h"

namespace {

// This is atomic because the fade thread reads the time while the test thread writes it.
std::atomic<u32> fakeNow{0};
u32 FakeClock()
{
    return fakeNow.load();
}

struct FakeClockScope
{
    explicit FakeClockScope(u32 start)
    {
        fakeNow = start;
        CCSetClock(&FakeClock);
    }
    // Passing nullptr puts back the default clock, so later tests do not run on the fake time.
    ~FakeClockScope() { CCSetClock(nullptr); }
};

// Polls under the manager's lock until the condition holds or two seconds pass.
bool Eventually(CCPageManager& manager, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline)
    {
        {
            // The condition is read while holding the manager's mutex, so alpha and the fade count
            // are seen together, never halfway through a step of the fade thread.
            CCLock lock(manager.mutex);
            if (condition())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct OpenManager : ::testing::Test
{
    OpenManager()
    {
        block = new Block({0, 0, 10, 10}, 1, 2, 3, &log, "b");
        manager.AddChild(block);
        manager.open = 1;
    }

    RecordingManager manager;
    Block* block;
    std::vector<std::string> log;
};

}

TEST(FaderStep, FromFullToDisabledAtSpeedTwentyTakesTwoMillisecondsAUnit)
{
    FakeClockScope clock(1000);
    RecordingManager manager;
    auto* b = new Block({0, 0, 4, 4}, 0, 0, 0);
    manager.AddChild(b);
    // Fading from 255 to 48 covers 207 alpha units, and at two milliseconds a unit that takes 414
    // ms, starting at time 1000.
    FadeEntry entry{1000, b, 414, 0, 255, 48, 0};

    struct Row
    {
        u32 elapsed;
        u8 alpha;
        u32 next;
    } rows[] = {
        {0, 255, 2}, {1, 255, 1}, {2, 254, 2}, {3, 254, 1}, {207, 152, 1}, {413, 49, 1}, {414, 48, 0}, {5000, 48, 0},
    };
    // Each row gives the elapsed time, the expected alpha and the wait Step returns. For example,
    // at 207 ms the alpha has dropped by 207/2 rounded down, which is 103, giving 152. From 414 ms
    // on, the alpha stays at 48 and Step returns 0.
    for (const Row& row : rows)
    {
        fakeNow = 1000 + row.elapsed;
        EXPECT_EQ(manager.fader.Step(&entry), row.next) << "at " << row.elapsed;
        EXPECT_EQ(b->alpha, row.alpha) << "at " << row.elapsed;
    }
}

TEST(FaderStep, TheWaitIsMeasuredFromTheSameMomentAsTheAlpha)
{
    // A clock that moves on by one millisecond at every reading.
    static std::atomic<u32> ticking{0};
    // Each reading of this clock adds one, so Step must take the time only once. A second reading
    // at 1208 would give a wait of 2 instead of 1.
    CCSetClock([] { return ticking.fetch_add(1); });
    RecordingManager manager;
    auto* b = new Block({0, 0, 4, 4}, 0, 0, 0);
    manager.AddChild(b);
    FadeEntry entry{1000, b, 414, 0, 255, 48, 0};
    ticking = 1207;
    const u32 next = manager.fader.Step(&entry);
    CCSetClock(nullptr);
    EXPECT_EQ(b->alpha, 152);
    EXPECT_EQ(next, 1u);
}

TEST_F(OpenManager, EnablingAfterOpeningFadesFromFortyEightToFullInFourHundredFourteenMilliseconds)
{
    FakeClockScope clock(5000);
    {
        CCLock lock(manager.mutex);
        // The fade runs from 48 up to 255, so at 207 ms the alpha is 48 + 103 = 151, and at 413 ms
        // it is 48 + 206 = 254.
        block->SetEnabled(false, 48);
        block->SetEnabled(true, 0);
    }
    fakeNow = 5000 + 207;
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 151; }));
    fakeNow = 5000 + 413;
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 254; }));
    {
        CCLock lock(manager.mutex);
        // No message is sent while the fade is still short of its target.
        EXPECT_TRUE(log.empty());
    }
    fakeNow = 5000 + 414;
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 255 && manager.fader.Count() == 0; }));
    CCLock lock(manager.mutex);
    EXPECT_EQ(log, (std::vector<std::string>{"b:msg:531"}));
}

TEST_F(OpenManager, AFadeRunsToItsTargetAndAnnouncesItselfThere)
{
    {
        CCLock lock(manager.mutex);
        // No fake clock is installed here, so this fade to 200 runs on real time.
        manager.SetObjectAlpha(block, 200, 1, CCMSG_FADE_DONE);
    }
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 200 && manager.fader.Count() == 0; }));
    CCLock lock(manager.mutex);
    EXPECT_EQ(log, (std::vector<std::string>{"b:msg:531"}));
}

TEST_F(OpenManager, ASecondFadeReplacesTheFirstAndStartsFromTheCurrentAlpha)
{
    FakeClockScope clock(0);
    {
        CCLock lock(manager.mutex);
        // At two milliseconds a unit, 100 ms moves the alpha down by 50, from 255 to 205.
        manager.SetObjectAlpha(block, 55, 20, CCMSG_FADE_DONE);
    }
    fakeNow = 100;
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 205; }));
    {
        CCLock lock(manager.mutex);
        // The second fade replaces the first rather than being added, and it starts from 205.
        manager.SetObjectAlpha(block, 255, 20, 0);
        EXPECT_EQ(manager.fader.Count(), 1u);
    }
    fakeNow = 100000;
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 255 && manager.fader.Count() == 0; }));
    CCLock lock(manager.mutex);
    // The first fade is replaced before it ends, so its done message is never sent, and the second
    // fade was given no message.
    EXPECT_TRUE(log.empty());
}

TEST_F(OpenManager, StoppedFadesStayWhereTheyAreAndNewOnesAreIgnored)
{
    FakeClockScope clock(0);
    {
        CCLock lock(manager.mutex);
        manager.SetObjectAlpha(block, 55, 20, 0);
    }
    fakeNow = 100;
    ASSERT_TRUE(Eventually(manager, [&] { return block->alpha == 205; }));
    manager.StopFades();
    fakeNow = 100000;
    CCLock lock(manager.mutex);
    EXPECT_EQ(manager.fader.Count(), 0u);
    // After StopFades, a new fade is not queued and the alpha stays where the stopped fade left
    // it.
    manager.SetObjectAlpha(block, 0, 20, 0);
    EXPECT_EQ(manager.fader.Count(), 0u);
    EXPECT_EQ(block->alpha, 205);
}

TEST_F(OpenManager, SettingTheAlphaDirectlyDropsThePendingFade)
{
    FakeClockScope clock(0);
    CCLock lock(manager.mutex);
    block->SetEnabled(false, 0);
    EXPECT_EQ(manager.fader.Count(), 1u);
    // Setting the alpha directly with the second argument drops the fade that the first call
    // queued.
    block->SetEnabled(true, 80);
    EXPECT_EQ(manager.fader.Count(), 0u);
    EXPECT_EQ(block->alpha, 80);
}

TEST_F(OpenManager, AZeroLengthFadeLeavesEvenWhenTheAlphaChangedMeanwhile)
{
    {
        CCLock lock(manager.mutex);
        manager.SetObjectAlpha(block, 255, 20, CCMSG_FADE_DONE);
        // The fade's start and target are both 255 when it is queued, so it is zero-length; the
        // alpha is then changed to 90, yet the fade still leaves and sends its message.
        block->alpha = 90;
    }
    ASSERT_TRUE(Eventually(manager, [&] { return manager.fader.Count() == 0; }));
    CCLock lock(manager.mutex);
    EXPECT_EQ(log, (std::vector<std::string>{"b:msg:531"}));
}

TEST_F(OpenManager, DeletingAnObjectMidFadeRemovesItsFade)
{
    FakeClockScope clock(0);
    CCLock lock(manager.mutex);
    auto* inner = new Block({0, 0, 2, 2}, 0, 0, 0);
    block->AddChild(inner);
    manager.SetObjectAlpha(inner, 10, 20, 0);
    EXPECT_EQ(manager.fader.Count(), 1u);
    // Deleting block also deletes its child inner, and inner's fade is removed with it, so the
    // fader never keeps a pointer to a freed object.
    delete block;
    EXPECT_EQ(manager.fader.Count(), 0u);
}

TEST(FaderLifetime, DestroyingTheManagerMidFadeStopsTheThread)
{
    auto manager = std::make_unique<RecordingManager>();
    auto* b = new Block({0, 0, 4, 4}, 0, 0, 0);
    manager->AddChild(b);
    manager->open = 1;
    {
        CCLock lock(manager->mutex);
        manager->SetObjectAlpha(b, 0, 200, 0);
    }
    // Resetting while a slow fade is still running must return, which means the fade thread is
    // stopped and joined.
    manager.reset();
    SUCCEED();
}
