/*
 * Tests CCCursor's static pointer state through a RecordingCursorBackend, which logs each hide,
 * show and warp as a string and keeps the last shape it was given. The tests check how cursor
 * kinds and theme cursors choose a shape. They check that repeated hides and shows reach the
 * backend once each. They also check that movement too small to make a step is carried from one
 * mouse message to the next as a remainder.
 */
#include <gtest/gtest.h>

#include "tests/support/RecordingCursorBackend.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/core/CCMouseMsg.h"

namespace
{
using Calls = std::vector<std::string>;

class CursorTest : public ::testing::Test
{
protected:
    // The cursor keeps its state in statics that outlive each test, so every test starts from a
    // visible pointer with no press point and no remainder, and the recording backend installed.
    void SetUp() override
    {
        CCCursor::cursorVisible = 1;
        CCCursor::pressPoint = {0, 0};
        CCCursor::remainder = {0, 0};
        CCCursor::SetBackend(&backend);
    }
    // The backend is a fixture member, so it is uninstalled before it is destroyed.
    void TearDown() override { CCCursor::SetBackend(nullptr); }

    RecordingCursorBackend backend;
};
}

TEST_F(CursorTest, KindsMapToTheirShapesAndEverythingElseToTheArrow)
{
    struct Case
    {
        u32 kind;
        CCCursorShape shape;
    } cases[] = {
        {300, CCCursorShape::pointingHand}, {301, CCCursorShape::arrow},        {302, CCCursorShape::openHand},
        {303, CCCursorShape::openHand},     {304, CCCursorShape::resizeLeftRight},
        {305, CCCursorShape::resizeUpDown}, {306, CCCursorShape::openHand},     {307, CCCursorShape::resizeLeft},
        {308, CCCursorShape::resizeRight},  {0, CCCursorShape::arrow},          {299, CCCursorShape::arrow},
        {309, CCCursorShape::arrow},        {0xFFFFFFFFu, CCCursorShape::arrow},
    };
    for (const auto& c : cases)
    {
        // Presetting a shape shows that the call wrote the result, rather than it being left over
        // from the previous case; only the 308 case expects this same shape.
        backend.shape = CCCursorShape::resizeRight;
        CCCursor::SetCursorKind(c.kind);
        EXPECT_EQ(backend.shape, c.shape) << c.kind;
    }
}

TEST_F(CursorTest, ThemeCursorsOutsideTheKnownOnesShowTheArrow)
{
    for (u32 theme : {0u, 8u, 11u, 14u, 18u, 20u, 22u, 1000u})
        EXPECT_EQ(CCCursor::ShapeForThemeCursor(theme), CCCursorShape::arrow) << theme;
}

TEST_F(CursorTest, HidesAndShowsStayBalancedAcrossRepeatedCalls)
{
    // The second hide, made while already hidden, sends nothing to the backend but still moves the
    // press point.
    CCCursor::HideForDrag({10, 20});
    CCCursor::HideForDrag({30, 40});
    EXPECT_EQ(CCCursor::pressPoint, (CCPoint{30, 40}));
    // Only this first show warps and shows; the later ShowAt and Show find the pointer visible and
    // add nothing.
    CCCursor::ShowAt({30, 40});
    CCCursor::ShowAt({50, 60});
    CCCursor::Show();
    EXPECT_EQ(backend.calls, (Calls{"hide", "warp 30,40", "show"}));
    EXPECT_EQ(CCCursor::cursorVisible, 1);
}

TEST_F(CursorTest, ShowPutsAHiddenPointerBackWhereItIs)
{
    CCCursor::HideForDrag({1, 2});
    CCCursor::Show();
    CCCursor::Show();
    EXPECT_EQ(backend.calls, (Calls{"hide", "show"}));
}

TEST_F(CursorTest, TheMovementThatMadeNoStepIsCarriedToTheNextMessage)
{
    CCMouseMsg msg;
    msg.dx = 2;
    msg.dy = -1;
    CCCursor::SetDelta({3, 0});
    // The carried 3,0 plus the message's 2,-1 gives 5,-1, and taking it clears the remainder, so
    // the next take returns only the message's own 2,-1.
    EXPECT_EQ(CCCursor::TakeDelta(&msg), (CCPoint{5, -1}));
    EXPECT_EQ(CCCursor::TakeDelta(&msg), (CCPoint{2, -1}));
}

TEST_F(CursorTest, HidingForADragClearsTheRemainderButAHiddenPointerKeepsIt)
{
    CCCursor::SetDelta({7, 7});
    // This hide starts from a visible pointer and drops the 7,7 remainder; the next hide, already
    // hidden, keeps the 4,4 set in between.
    CCCursor::HideForDrag({0, 0});
    EXPECT_EQ(CCCursor::TakeDelta(nullptr), (CCPoint{0, 0}));
    CCCursor::SetDelta({4, 4});
    CCCursor::HideForDrag({9, 9});
    EXPECT_EQ(CCCursor::TakeDelta(nullptr), (CCPoint{4, 4}));
}

TEST_F(CursorTest, AnEndlessDragWarpsBackAfterEachStepAndShowsAtThePressPoint)
{
    const CCPoint press{100, 200};
    CCCursor::HideForDrag(press);
    CCMouseMsg small;
    small.dy = -2;
    CCPoint d = CCCursor::TakeDelta(&small);
    CCCursor::SetDelta(d);  // no whole step of 4 pixels yet
    CCMouseMsg more;
    more.dy = -3;
    d = CCCursor::TakeDelta(&more);
    EXPECT_EQ(d, (CCPoint{0, -5}));
    // Warping back after the step and then showing at the press point records the same warp twice,
    // before the show.
    CCCursor::WarpTo(press);
    CCCursor::ShowAt(CCCursor::pressPoint);
    EXPECT_EQ(backend.calls, (Calls{"hide", "warp 100,200", "warp 100,200", "show"}));
}
