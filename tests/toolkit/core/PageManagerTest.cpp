/*
 * Tests the page manager on a 64 by 48 draw context. It covers how invalidated areas are clipped
 * and flushed, alone or gathered between nested BeginUpdate and EndUpdate calls, and the order in
 * which the capture, the manager and the children receive messages. It also covers work queued
 * with AfterDispatch around the page lock, and cleanup after exceptions and deletions. The fixture
 * gives the manager its context and turns drawing on. Each Block it adds logs its messages into a
 * shared list that the tests compare against.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/toolkit/support/TestPage.h"
#include "toolkit/core/CCPageException.h"

namespace {

struct ManagerFixture : ::testing::Test
{
    ManagerFixture() : ctx(64, 48)
    {
        manager.drawContext = &ctx;
        manager.drawingEnabled = 1;
    }

    // Adds a block with the given red level and name that logs into the fixture list, and returns
    // it so the test can invalidate, capture or inspect it.
    Block* AddBlock(CCPageObject* parent, const CCRect& r, u8 red, const char* name)
    {
        auto* b = new Block(r, red, 0, 0, &log, name);
        parent->AddChild(b);
        return b;
    }

    CCDrawContext ctx;
    RecordingManager manager;
    std::vector<std::string> log;
};

// A manager whose own handler takes one code, as the editor does with value changes.
struct ConsumingManager : RecordingManager
{
    u16 takes = 0;
    // Returns true for the one code it takes before the base handler sees it, and otherwise
    // whatever the base manager handler returns.
    bool OnMessage(CCMsg* msg) override { return msg->code == takes || CCPageManager::OnMessage(msg); }
};

}

TEST_F(ManagerFixture, ARedrawOutsideABracketFlushesItsOwnClippedAreaAtOnce)
{
    Block* a = AddBlock(&manager, {4, 4, 10, 10}, 200, "a");
    manager.flushes.clear();
    // With no bracket open, the invalidation flushes straight away, one rectangle per call.
    a->Invalidate(true);
    ASSERT_EQ(manager.flushes.size(), 1u);
    EXPECT_EQ(manager.flushes[0], (CCRect{4, 4, 10, 10}));

    Block* edge = AddBlock(&manager, {60, 40, 80, 60}, 10, "edge");
    manager.flushes.clear();
    edge->Invalidate(true);
    ASSERT_EQ(manager.flushes.size(), 1u);
    // The block reaches past the 64 by 48 context, so its area is clipped to right 64 and bottom
    // 48.
    EXPECT_EQ(manager.flushes[0], (CCRect{60, 40, 64, 48}));
}

TEST_F(ManagerFixture, BracketsFlushOnceWithTheUnionWhenTheOutermostCloses)
{
    Block* a = AddBlock(&manager, {0, 0, 10, 10}, 200, "a");
    Block* b = AddBlock(&manager, {20, 30, 25, 40}, 100, "b");
    manager.flushes.clear();
    manager.BeginUpdate();
    manager.BeginUpdate();
    a->Invalidate(true);
    b->Invalidate(true);
    manager.EndUpdate();
    // The inner EndUpdate only lowers the count; nothing flushes while the outer bracket is open.
    EXPECT_TRUE(manager.flushes.empty());
    manager.EndUpdate();
    ASSERT_EQ(manager.flushes.size(), 1u);
    // The single flush covers the union of both areas: {0,0,10,10} and {20,30,25,40} give
    // {0,0,25,40}.
    EXPECT_EQ(manager.flushes[0], (CCRect{0, 0, 25, 40}));

    manager.BeginUpdate();
    manager.EndUpdate();
    // A bracket with no invalidation inside it flushes nothing.
    EXPECT_EQ(manager.flushes.size(), 1u);
}

TEST_F(ManagerFixture, NothingIsDrawnOrFlushedWithoutADrawContextButBracketsStillCount)
{
    Block* a = AddBlock(&manager, {0, 0, 10, 10}, 200, "a");
    manager.drawContext = nullptr;
    manager.flushes.clear();
    manager.BeginUpdate();
    a->Invalidate(true);
    // The bracket is still counted with no context, so the later EndUpdate balances it.
    EXPECT_EQ(manager.updateCount, 1);
    manager.EndUpdate();
    EXPECT_TRUE(manager.flushes.empty());
    EXPECT_EQ(a->draws, 0);
}

TEST_F(ManagerFixture, AMessageTheManagerTakesReachesNeitherTheCaptureNorTheChildren)
{
    ConsumingManager m;
    m.takes = CCMSG_TIMER;
    auto* b = new Block({0, 0, 10, 10}, 0, 0, 0, &log, "b");
    m.AddChild(b);
    b->SetCapture(true);
    CCMsg timer(CCMSG_TIMER, 7);
    // The manager takes the timer itself, so the dispatch returns true before the capture or any
    // child is asked.
    EXPECT_TRUE(m.DispatchMessage(&timer));
    EXPECT_TRUE(log.empty());
    CCMsg other(CCMSG_ENABLE, 7);
    EXPECT_FALSE(m.DispatchMessage(&other));
    // The declined message reaches b only once, as a child, and the dispatch reports false because
    // no one took it.
    EXPECT_EQ(log, (std::vector<std::string>{"b:msg:522"}));
}

TEST_F(ManagerFixture, TheCaptureGetsAMouseMessageFirstAndTheChildrenWhenItDeclines)
{
    Block* a = AddBlock(&manager, {0, 0, 10, 10}, 1, "a");
    Block* b = AddBlock(&manager, {20, 0, 30, 10}, 2, "b");
    b->SetCapture(true);
    EXPECT_EQ(manager.capture, b);

    CCMouseMsg down = MouseAt(CCMSG_MOUSE_DOWN, 5, 5);
    manager.DispatchMessage(&down);
    // The capture b declines, then the children are asked in order, so b, being a child too, sees
    // the press a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"b:mouse:257", "a:mouse:257", "b:mouse:257"}));

    log.clear();
    b->consumeCode = CCMSG_MOUSE_DOWN;
    EXPECT_TRUE(manager.DispatchMessage(&down));
    // Once the capture takes the press, the children are never asked.
    EXPECT_EQ(log, (std::vector<std::string>{"b:mouse:257"}));

    // Non-mouse messages never go to the capture first.
    log.clear();
    CCMsg msg(CCMSG_ENABLE, 1);
    manager.DispatchMessage(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:msg:522", "b:msg:522"}));
    (void)a;
}

TEST_F(ManagerFixture, ADispatchNestedInABroadcastKeepsTheOuterDeclinedCapture)
{
    struct Nester : CCPageObject
    {
        using CCPageObject::CCPageObject;
        // Starts at a non-null value that is no real object, so finding null proves the handler
        // ran and read the mark.
        CCPageObject* seenInside = reinterpret_cast<CCPageObject*>(1);
        CCPageObject* seenAfter = nullptr;
        bool HandleMessage(CCMsg*) override
        {
            // Runs during the nested dispatch that the mouse handler starts.
            seenInside = GetManager()->declinedCapture;
            return false;
        }
        bool HandleMouse(CCMouseMsg*) override
        {
            CCMsg pref(CCMSG_PREF_CHANGED, 444);
            GetManager()->DispatchMessage(&pref);
            // Read after the nested dispatch returns, while the outer one is still delivering.
            seenAfter = GetManager()->declinedCapture;
            return false;
        }
    };
    auto* nester = new Nester(CCRect{0, 0, 10, 10});
    manager.AddChild(nester);
    Block* b = AddBlock(&manager, {20, 0, 30, 10}, 2, "b");
    b->SetCapture(true);
    CCMouseMsg down = MouseAt(CCMSG_MOUSE_DOWN, 5, 5);
    manager.DispatchMessage(&down);
    EXPECT_EQ(nester->seenInside, nullptr) << "a nested dispatch starts without the outer mark";
    EXPECT_EQ(nester->seenAfter, b);
    // The mark is cleared once the outer dispatch ends.
    EXPECT_EQ(manager.declinedCapture, nullptr);
}

TEST_F(ManagerFixture, WorkQueuedDuringADispatchRunsOnceTheOutermostHasLetThePageLockGo)
{
    std::vector<std::string> done;
    // Whether another thread, as the fade thread does, can take the page lock now.
    const auto note = [&](const std::string& what) {
        bool free = false;
        // The probe runs on another thread, since only another thread's attempt shows whether the
        // page lock is held.
        std::thread other([&] {
            free = manager.mutex.try_lock();
            if (free)
                manager.mutex.unlock();
        });
        other.join();
        done.push_back(what + (free ? " with the lock free" : " with the lock held"));
    };
    struct Queuer : CCPageObject
    {
        using CCPageObject::CCPageObject;
        std::function<void(const std::string&)> note;
        bool HandleMessage(CCMsg* msg) override
        {
            if (msg->code == CCMSG_PREF_CHANGED)
                GetManager()->AfterDispatch([this] { note("inner"); });
            return false;
        }
        bool HandleMouse(CCMouseMsg*) override
        {
            GetManager()->AfterDispatch([this] {
                note("outer");
                // Queued by work that runs after the dispatch: at once.
                GetManager()->AfterDispatch([this] { note("later"); });
            });
            CCMsg pref(CCMSG_PREF_CHANGED, 444);
            GetManager()->DispatchMessage(&pref);
            // Still inside the outer dispatch, so the lock is held and none of the queued work has
            // run yet.
            note("nested dispatch over");
            return true;
        }
    };
    auto* queuer = new Queuer(CCRect{0, 0, 10, 10});
    queuer->note = note;
    manager.AddChild(queuer);

    // Queued while no dispatch is running, so it runs at once, before the mouse dispatch.
    manager.AfterDispatch([&] { note("outside"); });
    CCMouseMsg down = MouseAt(CCMSG_MOUSE_DOWN, 5, 5);
    manager.DispatchMessage(&down);

    // Queued work runs in queue order, outer before inner, and work queued while the queue drains
    // runs at once, so later comes before inner.
    EXPECT_EQ(done, (std::vector<std::string>{"outside with the lock free", "nested dispatch over with the lock held",
                                              "outer with the lock free", "later with the lock free",
                                              "inner with the lock free"}));
}

TEST_F(ManagerFixture, ReleasingTheCaptureReleasesOnlyTheObjectsOwn)
{
    Block* a = AddBlock(&manager, {0, 0, 10, 10}, 1, "a");
    Block* b = AddBlock(&manager, {20, 0, 30, 10}, 2, "b");
    a->SetCapture(true);
    b->SetCapture(true);
    // Only one object holds the capture; b's call replaces a, whose captured flag is cleared.
    EXPECT_EQ(manager.capture, b);
    EXPECT_FALSE(a->captured);
    a->SetCapture(false);
    // a no longer holds the capture, so its release leaves b's in place.
    EXPECT_EQ(manager.capture, b);
    EXPECT_TRUE(b->captured);
    b->SetCapture(false);
    EXPECT_EQ(manager.capture, nullptr);
}

TEST_F(ManagerFixture, APageExceptionEndsTheDeliveryAndAnyExceptionLeavesNoBracketOpen)
{
    Block* a = AddBlock(&manager, {0, 0, 10, 10}, 1, "a");
    a->throwOnMouse = true;
    CCMouseMsg down = MouseAt(CCMSG_MOUSE_DOWN, 5, 5);
    // The block's throw ends delivery, and the dispatch reports false instead of passing the
    // exception on.
    EXPECT_FALSE(manager.DispatchMessage(&down));
    // No update bracket is left open after the throw.
    EXPECT_EQ(manager.updateCount, 0);

    struct Thrower : CCPageObject
    {
        using CCPageObject::CCPageObject;
        bool HandleMessage(CCMsg*) override { throw std::runtime_error("boom"); }
    };
    manager.AddChild(new Thrower(CCRect{0, 0, 1, 1}));
    CCMsg msg(CCMSG_ENABLE, 1);
    // Any other exception reaches the caller, yet the bracket count is still back to zero.
    EXPECT_THROW(manager.DispatchMessage(&msg), std::runtime_error);
    EXPECT_EQ(manager.updateCount, 0);
}

TEST_F(ManagerFixture, DeletingTheHoveredOrCapturingObjectClearsThePointers)
{
    Block* a = AddBlock(&manager, {0, 0, 10, 10}, 1, "a");
    Block* inner = AddBlock(a, {0, 0, 5, 5}, 1, "inner");
    inner->SetCapture(true);
    manager.hover = inner;
    manager.previousHover = a;
    // Deleting a clears the capture held by inner beneath it and both hover pointers, and unlinks
    // a from the manager.
    delete a;
    EXPECT_EQ(manager.capture, nullptr);
    EXPECT_EQ(manager.hover, nullptr);
    EXPECT_EQ(manager.previousHover, nullptr);
    EXPECT_EQ(manager.firstChild, nullptr);
}

TEST_F(ManagerFixture, BeforeOpeningEnableChangesSetTheAlphaAtOnceAndAnnounceIt)
{
    auto* b = new Block({0, 0, 10, 10}, 1, 0, 0, &log, "b");
    b->enabled = 0;
    b->alpha = 48;
    manager.AddChild(b);
    // Enabling with alpha 0 sets full alpha at once and logs one message to b.
    b->SetEnabled(true, 0);
    EXPECT_EQ(b->alpha, 255);
    EXPECT_EQ(log, (std::vector<std::string>{"b:msg:531"}));

    log.clear();
    b->SetEnabled(false, 0);
    // Disabling with alpha 0 returns alpha to 48 without any message.
    EXPECT_EQ(b->alpha, 48);
    EXPECT_TRUE(log.empty());
}

TEST_F(ManagerFixture, APartialRedrawGivesTheSamePixelsAsAFullRedraw)
{
    auto* ground = new Block({0, 0, 64, 48}, 30, 30, 30, nullptr, "ground");
    manager.AddChild(ground);
    auto* panel = new Block({4, 4, 60, 44}, 40, 80, 120, nullptr, "panel");
    ground->AddChild(panel);
    // The translucent panel and inner block make the leaf's pixels depend on blending through both
    // ancestors, which a partial redraw must repeat.
    panel->alpha = 128;
    auto* inner = new Block({4, 4, 40, 30}, 200, 180, 20, nullptr, "inner");
    panel->AddChild(inner);
    inner->alpha = 200;
    auto* leaf = new Block({6, 6, 20, 20}, 10, 250, 90, nullptr, "leaf");
    inner->AddChild(leaf);

    // A first full redraw fills the context before the leaf changes colour and is invalidated
    // alone.
    manager.Redraw(&ctx, nullptr);
    leaf->colour[0] = 250;
    leaf->colour[1] = 5;
    leaf->Invalidate(true);
    const auto partial = AllPixels(ctx);

    // A second context drawn from scratch gives the reference that the partial result is compared
    // against.
    CCDrawContext fresh(64, 48);
    manager.drawContext = &fresh;
    manager.Redraw(&fresh, nullptr);
    EXPECT_EQ(partial, AllPixels(fresh));
}

TEST_F(ManagerFixture, RedrawingAnObjectUnderAnInvisibleAncestorDrawsNothingAndRestoresTheContext)
{
    auto* panel = new Block({0, 0, 30, 30}, 1, 1, 1, nullptr, "panel");
    manager.AddChild(panel);
    Block* leaf = AddBlock(panel, {2, 2, 8, 8}, 9, "leaf");
    // A fully transparent ancestor makes its subtree invisible.
    panel->alpha = 0;
    const CCRect clip = ctx.GetClip();
    manager.Redraw(&ctx, leaf);
    EXPECT_EQ(leaf->draws, 0);
    EXPECT_EQ(ctx.GetClip(), clip);
    // The context's clip and alpha are back to what they were before the redraw.
    EXPECT_EQ(ctx.GetAlpha(), 255);
}

TEST_F(ManagerFixture, RedrawingFromTheInnermostOfFortyLevelsDrawsTheInnermostThirtyTwo)
{
    std::vector<Block*> chain;
    CCPageObject* parent = &manager;
    for (int i = 0; i < 40; ++i)
    {
        auto* b = new Block({0, 0, 10, 10}, static_cast<u8>(i), 0, 0);
        parent->AddChild(b);
        chain.push_back(b);
        parent = b;
    }
    // Redrawing from the deepest block draws only the innermost 32 levels: chain[8] through
    // chain[39], each once, and nothing above them.
    manager.Redraw(&ctx, chain.back());
    int drawn = 0;
    for (Block* b : chain)
        drawn += b->draws;
    EXPECT_EQ(drawn, 32);
    EXPECT_EQ(chain[7]->draws, 0);
    EXPECT_EQ(chain[8]->draws, 1);
}
