/*
 * Tests how the page manager tracks the object under the mouse. The fixture installs a manual
 * clock and a cursor backend that records shapes, both as process-wide backends. It then adds one
 * block that takes hover on move and feeds mouse moves through DispatchMessage. Advancing the
 * clock by hand shows when the hover timer fires, and the recorded shapes show each cursor change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/toolkit/support/TestPage.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/time/CCManualTimerBackend.h"
#include "toolkit/time/CCTimerSet.h"

namespace {

// Records every shape set and ignores the other cursor calls, so tests can count and inspect
// changes.
struct ShapeRecorder : CCCursorBackend
{
    void SetShape(CCCursorShape s) override { shapes.push_back(s); }
    void Hide() override {}
    void Show() override {}
    void Warp(const CCPoint&) override {}
    std::vector<CCCursorShape> shapes;
};

struct HoverFixture : ::testing::Test
{
    HoverFixture()
    {
        CCTimerBackend::SetMain(&clock);
        CCCursor::SetBackend(&cursor);
        manager = std::make_unique<RecordingManager>();
        a = new Block({0, 0, 10, 10}, 1, 0, 0, &log, "a");
        a->hoverOnMove = true;
        a->cursorKind = 300;
        manager->AddChild(a);
    }
    ~HoverFixture() override
    {
        // The manager is destroyed before the clock and cursor are uninstalled, so its teardown
        // still runs with both backends in place.
        manager.reset();
        CCCursor::SetBackend(nullptr);
        CCTimerBackend::SetMain(nullptr);
    }

    void MoveTo(i32 x, i32 y)
    {
        CCMouseMsg move = MouseAt(CCMSG_MOUSE_MOVE, x, y);
        manager->DispatchMessage(&move);
    }

    // Counts how many times block a logged this one message code.
    long Timeouts() const { return std::count(log.begin(), log.end(), "a:msg:517"); }

    CCManualTimerBackend clock;
    ShapeRecorder cursor;
    std::unique_ptr<RecordingManager> manager;
    Block* a;
    std::vector<std::string> log;
};

}

TEST_F(HoverFixture, TheHoverTimerRunsFourHundredMillisecondsAfterEveryChangeOfTheHoveredObject)
{
    MoveTo(5, 5);
    EXPECT_EQ(manager->hover, a);
    clock.Advance(399);
    EXPECT_EQ(Timeouts(), 0);
    // The timer fires exactly when the 400th millisecond after the hover change has passed, not
    // before.
    clock.Advance(1);
    EXPECT_EQ(Timeouts(), 1);

    MoveTo(6, 6);
    clock.Advance(400);
    EXPECT_EQ(Timeouts(), 1) << "staying on the same object does not restart it";

    MoveTo(50, 40);
    EXPECT_EQ(manager->hover, nullptr);
    clock.Advance(400);
    EXPECT_EQ(Timeouts(), 2) << "leaving every control starts it";

    MoveTo(55, 40);
    clock.Advance(400);
    // Hover is already null after leaving, so a second move over empty space is no change of the
    // hovered object.
    EXPECT_EQ(Timeouts(), 2) << "a move over empty space does not restart it";
}

TEST_F(HoverFixture, ADisabledObjectCannotBecomeTheHoverObject)
{
    a->enabled = 0;
    manager->SetHoverObject(a);
    EXPECT_EQ(manager->hover, nullptr);
}

TEST_F(HoverFixture, TheCursorFollowsTheHoveredObjectUnlessTheManagerIsDisabled)
{
    MoveTo(5, 5);
    ASSERT_FALSE(cursor.shapes.empty());
    EXPECT_EQ(cursor.shapes.back(), CCCursorShape::pointingHand);
    MoveTo(50, 40);
    EXPECT_EQ(cursor.shapes.back(), CCCursorShape::arrow);

    // A press nobody takes still sets the cursor from the hovered object, and changes no hover state.
    MoveTo(5, 5);
    CCMouseMsg right = MouseAt(CCMSG_MOUSE_DOWN_OTHER, 5, 5);
    manager->DispatchMessage(&right);
    EXPECT_EQ(manager->hover, a);
    EXPECT_EQ(cursor.shapes.back(), CCCursorShape::pointingHand);

    const size_t before = cursor.shapes.size();
    // With the manager disabled, moves still arrive but set no cursor shape.
    manager->enabled = 0;
    MoveTo(50, 40);
    EXPECT_EQ(cursor.shapes.size(), before);
}

TEST_F(HoverFixture, AConsumedMessageSkipsHoverTrackingAndTheCursor)
{
    // The block takes every move, so the manager stops after delivery and neither hover tracking
    // nor the cursor sees it.
    a->consumeCode = CCMSG_MOUSE_MOVE;
    MoveTo(5, 5);
    const size_t before = cursor.shapes.size();
    clock.Advance(400);
    MoveTo(6, 6);
    EXPECT_EQ(cursor.shapes.size(), before);
}
