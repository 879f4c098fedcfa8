/*
 * Tests CCTimerSet, which holds up to ten timers by id on a timer backend and sends each firing as
 * a CCMSG_TIMER message through a callback. CCManualTimerBackend is advanced by hand, so firing
 * times are exact. RecordTimer logs each id and time into fired, then runs onTimer so a test can
 * act from inside a handler. The tests cover restarting, slot limits, changes made inside a
 * handler, modal waits and cleanup of the backend.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "toolkit/time/CCManualTimerBackend.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/time/CCTimerSet.h"

namespace
{

// (id, time in ms) of every timer message, recorded by the stand-in for the page manager.
std::vector<std::pair<u32, u64>> fired;
// This is a global so the free callback can read the fixture's backend time; SetUp sets it and
// TearDown clears it.
CCManualTimerBackend* clock = nullptr;
std::function<void(u32 id)> onTimer;

void RecordTimer(CCPageManager*, CCMsg* msg)
{
    EXPECT_EQ(msg->code, CCMSG_TIMER);
    EXPECT_EQ(msg->redraw, 1);
    fired.emplace_back(msg->id, clock->Now());
    if (onTimer)
        onTimer(msg->id);
}

class TimerSet : public testing::Test
{
protected:
    void SetUp() override
    {
        fired.clear();
        onTimer = nullptr;
        clock = &backend;
    }
    void TearDown() override
    {
        onTimer = nullptr;
        clock = nullptr;
    }

    using Firings = std::vector<std::pair<u32, u64>>;

    CCManualTimerBackend backend;
    // Declared after backend, so the set is built after the backend it registers with and
    // destroyed before it.
    CCTimerSet timers{nullptr, backend, RecordTimer};
};

} // namespace

TEST_F(TimerSet, StartingAOneShotAgainMovesItsOnlyFiring)
{
    timers.StartOneShot(CCTIMER_HOVER, 400);
    backend.Advance(100);
    // Restarting at 100 ms moves the only firing to 100 + 400 = 500 ms, and nothing fires at 400
    // ms.
    timers.StartOneShot(CCTIMER_HOVER, 400);
    backend.Advance(2000);
    EXPECT_EQ(fired, (Firings{{CCTIMER_HOVER, 500}}));
}

TEST_F(TimerSet, AFiredOneShotKeepsItsSlotAndCanBeRearmed)
{
    timers.StartOneShot(CCTIMER_FIRMWARE_UPDATE, 3000);
    backend.Advance(3000);
    // A one-shot that has fired still holds its slot in the backend.
    EXPECT_EQ(backend.Count(), 1u);
    timers.StartOneShot(CCTIMER_FIRMWARE_UPDATE, 10);
    backend.Advance(100);
    EXPECT_EQ(fired, (Firings{{CCTIMER_FIRMWARE_UPDATE, 3000}, {CCTIMER_FIRMWARE_UPDATE, 3010}}));
    EXPECT_EQ(backend.Count(), 1u);
    timers.Stop(CCTIMER_FIRMWARE_UPDATE);
    EXPECT_EQ(backend.Count(), 0u);
}

TEST_F(TimerSet, RepeatingStartedAgainMovesTheNextFiringAndKeepsItsInterval)
{
    timers.StartRepeating(CCTIMER_DEVICE_POLL, 250);
    backend.Advance(500);
    // The restart at 500 ms moves the next firing to 1500 ms, after which the timer goes on every
    // 250 ms, firing at 1750 and 2000.
    timers.StartRepeating(CCTIMER_DEVICE_POLL, 1000);
    backend.Advance(1500);
    timers.Stop(CCTIMER_DEVICE_POLL);
    backend.Advance(1000);
    EXPECT_EQ(fired, (Firings{{CCTIMER_DEVICE_POLL, 250},
                              {CCTIMER_DEVICE_POLL, 500},
                              {CCTIMER_DEVICE_POLL, 1500},
                              {CCTIMER_DEVICE_POLL, 1750},
                              {CCTIMER_DEVICE_POLL, 2000}}));
}

TEST_F(TimerSet, RepeatingStartOnAFiredOneShotFiresOnceMore)
{
    timers.StartOneShot(CCTIMER_CONFIG_PULSE, 50);
    backend.Advance(60);
    // The one-shot fired at 50 ms; the repeating start at 60 ms fires once at 110 ms and never
    // again.
    timers.StartRepeating(CCTIMER_CONFIG_PULSE, 50);
    backend.Advance(1000);
    EXPECT_EQ(fired, (Firings{{CCTIMER_CONFIG_PULSE, 50}, {CCTIMER_CONFIG_PULSE, 110}}));
}

TEST_F(TimerSet, TenSlotsThenStartsAreDroppedUntilOneIsStopped)
{
    for (u16 id = 1; id <= 10; ++id)
        timers.StartOneShot(id, 10);
    // All ten slots are taken, so this eleventh start is dropped.
    timers.StartOneShot(11, 10);
    backend.Advance(10);
    EXPECT_EQ(fired.size(), 10u);
    EXPECT_EQ(backend.Count(), 10u);

    fired.clear();
    timers.Stop(4);
    // Stopping an id that was never started does nothing.
    timers.Stop(4242);
    timers.StartOneShot(11, 10);
    backend.Advance(10);
    EXPECT_EQ(fired, (Firings{{11, 20}}));
}

TEST_F(TimerSet, ATimerStoppedByItsOwnHandlerDoesNotFireAgain)
{
    int pulses = 0;
    onTimer = [&](u32 id) {
        // The third pulse, at 150 ms, stops its own timer. The other timer fires at 100, 200, 300
        // and 400 ms, four times.
        if (id == CCTIMER_CONFIG_PULSE && ++pulses == 3)
            timers.Stop(CCTIMER_CONFIG_PULSE);
    };
    timers.StartRepeating(CCTIMER_CONFIG_PULSE, 50);
    timers.StartRepeating(CCTIMER_CONFIG_PULSE + 1, 100);
    backend.Advance(400);
    Firings pulse, other;
    for (const auto& f : fired)
        (f.first == CCTIMER_CONFIG_PULSE ? pulse : other).push_back(f);
    EXPECT_EQ(pulse, (Firings{{CCTIMER_CONFIG_PULSE, 50}, {CCTIMER_CONFIG_PULSE, 100}, {CCTIMER_CONFIG_PULSE, 150}}));
    EXPECT_EQ(other.size(), 4u);
}

TEST_F(TimerSet, AHandlerMayStopItsOwnTimerAndStartAnotherInTheFreedSlot)
{
    // Nine slots are filled, so the hover timer takes the last one and the hint can start only in
    // the slot the handler frees, firing at 10 + 5 = 15 ms.
    for (u16 id = 1; id <= 9; ++id)
        timers.StartRepeating(id, 1000);
    onTimer = [&](u32 id) {
        if (id == CCTIMER_HOVER)
        {
            timers.Stop(CCTIMER_HOVER);
            timers.StartOneShot(CCTIMER_HINT, 5);
        }
    };
    timers.StartOneShot(CCTIMER_HOVER, 10);
    backend.Advance(100);
    EXPECT_EQ(fired, (Firings{{CCTIMER_HOVER, 10}, {CCTIMER_HINT, 15}}));
}

TEST_F(TimerSet, NothingFiresDuringAModalWait)
{
    timers.StartRepeating(CCTIMER_DEVICE_POLL, 250);
    timers.StartOneShot(CCTIMER_HOVER, 400);
    {
        // While the modal scope lives, no timer message is sent.
        CCModalScope modal;
        backend.Advance(1000);
        EXPECT_TRUE(fired.empty());
    }
    // The one-shot that came due during the wait fires once, soon after it;
    // the repeating timer just goes on.
    backend.Advance(250);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, CCTIMER_HOVER);
    // The hover timer came due at 400 ms during the wait; it fires once, within kModalRetrySeconds
    // of the wait ending at 1000 ms.
    EXPECT_LE(fired[0].second, 1000 + static_cast<u64>(CCTimerSet::kModalRetrySeconds * 1000));
    // The repeating timer does not catch up on the firings it missed; it simply fires next at 1250
    // ms.
    EXPECT_EQ(fired[1], (std::pair<u32, u64>{CCTIMER_DEVICE_POLL, 1250}));
    backend.Advance(1000);
    // The repeating timer adds four firings, at 1500, 1750, 2000 and 2250 ms, and the hover timer
    // does not fire again.
    EXPECT_EQ(fired.size(), 6u);
}

TEST(TimerSetLifetime, DeletingTheSetRemovesEveryTimer)
{
    CCManualTimerBackend backend;
    {
        CCTimerSet timers(nullptr, backend, RecordTimer);
        timers.StartRepeating(CCTIMER_DEVICE_POLL, 250);
        timers.StartOneShot(CCTIMER_HOVER, 400);
        EXPECT_EQ(backend.Count(), 2u);
    }
    // The set's destructor removes its timers from the backend.
    EXPECT_EQ(backend.Count(), 0u);
}

TEST(TimerSetLifetime, SetsUseTheInstalledMainBackend)
{
    CCManualTimerBackend backend;
    CCTimerBackend::SetMain(&backend);
    {
        // A set built without a backend uses the one installed by CCTimerBackend::SetMain.
        CCTimerSet timers(nullptr);
        timers.StartOneShot(CCTIMER_HOVER, 400);
        EXPECT_EQ(backend.Count(), 1u);
    }
    CCTimerBackend::SetMain(nullptr);
    EXPECT_NE(&CCTimerBackend::Main(), &backend);
}
