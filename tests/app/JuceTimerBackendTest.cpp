#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/gui/JuceTimerBackend.h"

namespace
{
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Real timers on a real message loop: each test waits for what it expects with a
// generous deadline, and checks only bounds a loaded machine cannot break (a
// timer may come late, never early).
class JuceTimerBackendTest : public ::testing::Test
{
protected:
    struct Recorder
    {
        std::vector<Clock::time_point> fired;
        std::function<void()> then;
    };

    static void Record(CCTimerRef, void* userData)
    {
        auto* recorder = static_cast<Recorder*>(userData);
        recorder->fired.push_back(Clock::now());
        if (recorder->then)
            recorder->then();
    }

    // Runs the message loop until the condition holds or five seconds pass.
    static bool RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!done() && Clock::now() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return done();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    JuceTimerBackend backend;
};
} // namespace

TEST_F(JuceTimerBackendTest, ARepeatingTimerFiresAfterItsFirstDelayThenOncePerInterval)
{
    Recorder recorder;
    const auto installed = Clock::now();
    const CCTimerRef timer = backend.Install(0.030, 0.010, &Record, &recorder);
    ASSERT_NE(timer, 0u);
    ASSERT_TRUE(RunUntil([&] { return recorder.fired.size() >= 4; }));
    backend.Remove(timer);
    for (std::size_t k = 0; k < recorder.fired.size(); ++k)
        EXPECT_GE(Ms(recorder.fired[k] - installed).count(), 30.0 + 10.0 * k - 1.0) << "firing " << k;
}

TEST_F(JuceTimerBackendTest, AOneShotTimerFiresOnceAndAgainOnlyWhenRearmed)
{
    Recorder recorder;
    const CCTimerRef timer = backend.Install(0.005, 0.0, &Record, &recorder);
    ASSERT_TRUE(RunUntil([&] { return !recorder.fired.empty(); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(recorder.fired.size(), 1u);

    const auto rearmed = Clock::now();
    backend.SetNextFireTime(timer, 0.020);
    ASSERT_TRUE(RunUntil([&] { return recorder.fired.size() == 2; }));
    EXPECT_GE(Ms(recorder.fired[1] - rearmed).count(), 19.0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(recorder.fired.size(), 2u);
    backend.Remove(timer);
}

TEST_F(JuceTimerBackendTest, AHandlerMayRemoveItsOwnTimerAndInstallAnother)
{
    Recorder first, second;
    CCTimerRef firstTimer = 0, secondTimer = 0;
    first.then = [&] {
        backend.Remove(firstTimer);
        secondTimer = backend.Install(0.005, 0.005, &Record, &second);
    };
    firstTimer = backend.Install(0.005, 0.005, &Record, &first);
    ASSERT_TRUE(RunUntil([&] { return second.fired.size() >= 3; }));
    EXPECT_EQ(first.fired.size(), 1u);
    backend.Remove(secondTimer);
    backend.Remove(secondTimer);
    backend.Remove(9999);
}

// An alert or a file chooser opened from a timer's handler runs a loop of its own,
// in which the page's other timers go on.
TEST_F(JuceTimerBackendTest, OtherTimersFireInsideAModalLoopThatAHandlerRuns)
{
    Recorder outer, inner;
    bool innerFiredInsideTheLoop = false;
    outer.then = [&] {
        innerFiredInsideTheLoop = RunUntil([&] { return inner.fired.size() >= 3; });
    };
    const CCTimerRef outerTimer = backend.Install(0.005, 0.0, &Record, &outer);
    const CCTimerRef innerTimer = backend.Install(0.010, 0.005, &Record, &inner);
    ASSERT_TRUE(RunUntil([&] { return !outer.fired.empty(); }));
    EXPECT_TRUE(innerFiredInsideTheLoop);
    backend.Remove(outerTimer);
    backend.Remove(innerTimer);
}

// A repeating timer held up for ten of its periods fires once when the loop comes
// back, not ten times in a burst, and keeps its period from then on.
TEST_F(JuceTimerBackendTest, ARepeatingTimerThatFellBehindSkipsTheBeatsItMissed)
{
    Recorder recorder;
    const CCTimerRef timer = backend.Install(0.010, 0.010, &Record, &recorder);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(RunUntil([&] { return recorder.fired.size() >= 2; }));
    backend.Remove(timer);
    EXPECT_GE(Ms(recorder.fired[1] - recorder.fired[0]).count(), 9.0);
}
