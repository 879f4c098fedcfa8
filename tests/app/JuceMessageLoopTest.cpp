#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The message loop as the editor runs it: a message posted on its own thread
// needs no byte in the queue's socket, one posted elsewhere still wakes it.
class JuceMessageLoopTest : public ::testing::Test
{
protected:
    // Runs the loop until the flag is set or five seconds pass.
    static bool RunUntil(const std::atomic<bool>& flag)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!flag && Clock::now() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return flag;
    }

    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace

TEST_F(JuceMessageLoopTest, AMessagePostedOnTheMessageThreadIsDelivered)
{
    std::atomic<bool> delivered{false};
    juce::MessageManager::callAsync([&] { delivered = true; });
    EXPECT_TRUE(RunUntil(delivered));
}

TEST_F(JuceMessageLoopTest, MessagesPostedFromOneAnotherAreDeliveredInOrder)
{
    std::atomic<bool> done{false};
    std::vector<int> order;
    juce::MessageManager::callAsync([&] {
        order.push_back(1);
        juce::MessageManager::callAsync([&] {
            order.push_back(3);
            done = true;
        });
    });
    juce::MessageManager::callAsync([&] { order.push_back(2); });
    ASSERT_TRUE(RunUntil(done));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(JuceMessageLoopTest, AMessagePostedFromAnotherThreadWakesTheLoop)
{
    std::atomic<bool> delivered{false};
    std::thread poster([&] { juce::MessageManager::callAsync([&] { delivered = true; }); });
    poster.join();
    EXPECT_TRUE(RunUntil(delivered));
}

// The loop sleeps up to two seconds when nothing is ready: a message posted on its
// own thread must be delivered before it sleeps, not when the sleep times out.
TEST_F(JuceMessageLoopTest, AMessagePostedOnTheMessageThreadDoesNotWaitForTheLoopsSleep)
{
    auto* messages = juce::MessageManager::getInstance();
    // Should the message be lost, another thread ends the loop after three seconds.
    std::mutex guardLock;
    std::condition_variable guardWake;
    bool finished = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(guardLock);
        if (!guardWake.wait_for(lock, std::chrono::seconds(3), [&] { return finished; }))
            messages->stopDispatchLoop();
    });
    const auto start = Clock::now();
    juce::MessageManager::callAsync([messages] { messages->stopDispatchLoop(); });
    messages->runDispatchLoop();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    {
        std::lock_guard<std::mutex> lock(guardLock);
        finished = true;
    }
    guardWake.notify_one();
    guard.join();
    EXPECT_LT(seconds, 1.0);
}
