/*
 * Checks the pot control as a user meets it, through a recording manager and a cursor backend that
 * logs every hide, warp and show. The linear tests press, move by a given delta and release, then
 * compare the value, the cursor log and the carried remainder. The rotary tests turn the pointer
 * around the knob's centre and check the value the angle gives, including the holds past either
 * limit. The drag mode and the cursor state are statics shared by every knob, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/RecordingCursorBackend.h"
#include "tests/toolkit/support/BindingFixtures.h"
#include "tests/toolkit/support/SyntheticArchive.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/controls/CCPotControl.h"

namespace
{
using Calls = std::vector<std::string>;

// A 32 x 32 knob at (10, 10); its centre is the window point (26, 26).
class PotFixture : public ::testing::Test
{
protected:
    // The press point and the carried remainder are statics, so a remainder left by an earlier
    // test would change how many steps the first move of the next test makes.
    PotFixture() : ctx(64, 48)
    {
        CCCursor::cursorVisible = 1;
        CCCursor::pressPoint = {0, 0};
        CCCursor::remainder = {0, 0};
        CCCursor::SetBackend(&cursor);
        manager.drawContext = &ctx;
        manager.drawingEnabled = 1;
    }
    // The backend is a member that dies with the fixture, so it is detached first; otherwise the
    // static cursor would keep a pointer to a destroyed object. The drag mode is put back because
    // every test may change it.
    ~PotFixture() override
    {
        CCCursor::SetBackend(nullptr);
        CCPotControl::dragMode = CCPotControl::dragHorizontal;
    }

    CCPotControl* AddKnob(i32 min, i32 max, i32 value)
    {
        // Id 5 is the id that pushed values address, and owner receives the change reports. The
        // fifth argument is the strip's image id, which the strip tests look up in an archive; 0
        // here gives a knob with no image.
        knob = new CCPotControl(5, {10, 10, 42, 42}, min, max, 0, value, 0, &owner, 0, 0);
        manager.AddChild(knob);
        return knob;
    }

    // The point is in window coordinates, and dx, dy is the movement the drag code steps by, which
    // may differ from the change in the point.
    bool Send(u16 code, i32 x, i32 y, i32 dx = 0, i32 dy = 0) { return SendDrag(manager, code, x, y, dx, dy); }

    // Going by the wheel test, WheelId(-1.0) raises the value by one, while WheelId(1.0) and a raw
    // id of 0 lower it by one.
    bool Wheel(u32 wheelId, i32 x, i32 y) { return SendMouse(manager, CCMSG_MOUSE_WHEEL, x, y, wheelId); }

    Calls DragCalls() const { return cursor.DragCalls(); }

    // Press at the centre of the knob, its screen point is (526, 326).
    void PressCentre() { ASSERT_TRUE(Send(CCMSG_MOUSE_DOWN, 26, 26)); }

    // The manager takes the knob on AddChild; tests that need a fresh knob delete what RemoveChild
    // returns.
    RecordingOwner owner;
    CCDrawContext ctx;
    RecordingManager manager;
    RecordingCursorBackend cursor;
    CCPotControl* knob = nullptr;
};
}

TEST_F(PotFixture, EachDragMoveStepsByItsModeAndWarpsOnlyWhenItSteps)
{
    struct Case
    {
        i32 mode, max, start, dx, dy, value;
        CCPoint remainder;
    } cases[] = {
        {1, 127, 0, 0, -1, 1, {0, 0}},    {1, 127, 0, 0, -10, 12, {0, 0}},  {1, 127, 0, 0, -100, 127, {0, 0}},
        {1, 127, 50, 0, 10, 38, {0, 0}},  {1, 35, 0, 0, -1, 0, {0, -1}},   {1, 127, 50, 6, 2, 50, {6, 2}},
        {1, 127, 50, 7, 2, 51, {0, 0}},   {1, 127, 50, -7, 2, 49, {0, 0}}, {2, 127, 50, 4, 0, 50, {4, 0}},
        {2, 127, 50, 5, 0, 51, {0, 0}},   {2, 127, 50, -5, 0, 49, {0, 0}}, {2, 127, 50, 0, -60, 50, {0, -60}},
    };
    // Each case builds its own knob because the drag mode has to be set before the press that
    // starts the drag.
    for (const Case& c : cases)
    {
        CCPotControl::dragMode = c.mode;
        AddKnob(0, c.max, c.start);
        // Clears the log so that only this case's hide, warp and show are compared.
        cursor.calls.clear();
        PressCentre();
        EXPECT_TRUE(Send(CCMSG_MOUSE_MOVE, 26 + c.dx, 26 + c.dy, c.dx, c.dy));
        // A move warps the pointer back to the press point only when it changed the value; a move
        // too small to step leaves the pointer where it is and keeps the movement as the
        // remainder. In mode 1, 6 pixels across is held as {6, 2}, while 7 steps once and clears
        // it. In mode 2 the step takes 5 pixels across and 60 pixels down does nothing. With a
        // maximum of 127, 10 pixels up give 12 and 100 pixels up clamp at 127.
        const bool stepped = c.value != c.start;
        Calls expected{"hide"};
        if (stepped)
            expected.push_back("warp 526,326");
        EXPECT_EQ(cursor.calls, expected) << "mode " << c.mode << " d " << c.dx << "," << c.dy;
        EXPECT_EQ(knob->value, c.value) << "mode " << c.mode << " d " << c.dx << "," << c.dy;
        EXPECT_EQ(CCCursor::remainder, c.remainder) << "mode " << c.mode << " d " << c.dx << "," << c.dy;
        EXPECT_TRUE(Send(CCMSG_MOUSE_UP, 26, 26));
        EXPECT_EQ(cursor.calls.back(), "show");
        // The knob is taken off the manager before deletion so that the next case does not
        // dispatch to a freed child.
        delete manager.RemoveChild(knob);
    }
}

TEST_F(PotFixture, AMovementTooSmallForAStepIsCarriedToTheNextMove)
{
    CCPotControl::dragMode = CCPotControl::dragVertical;
    AddKnob(0, 35, 0);
    PressCentre();
    // With a maximum of 35, one pixel up is too little for a step and is kept as the remainder;
    // the next two pixels make three in all, enough for one step, so only one warp and one change
    // report follow.
    Send(CCMSG_MOUSE_MOVE, 26, 25, 0, -1);
    EXPECT_EQ(knob->value, 0);
    Send(CCMSG_MOUSE_MOVE, 26, 24, 0, -2);
    EXPECT_EQ(knob->value, 1);
    EXPECT_EQ(cursor.calls, (Calls{"hide", "warp 526,326"}));
    ASSERT_EQ(owner.Changes().size(), 1u);
    EXPECT_EQ(owner.Changes()[0].value, 1);
}

TEST_F(PotFixture, ReleaseShowsTheCursorAtThePressPointAndEndsTheDrag)
{
    CCPotControl::dragMode = CCPotControl::dragHorizontal;
    AddKnob(0, 127, 10);
    PressCentre();
    // Each 14-pixel move steps the value by one, so the two moves give 11 and then 12. The third
    // warp in the log comes from the release, which returns the pointer to the press point before
    // showing it.
    Send(CCMSG_MOUSE_MOVE, 40, 26, 14, 0);
    Send(CCMSG_MOUSE_MOVE, 40, 26, 14, 0);
    EXPECT_TRUE(Send(CCMSG_MOUSE_UP, 40, 26));
    EXPECT_EQ(cursor.calls, (Calls{"hide", "warp 526,326", "warp 526,326", "warp 526,326", "show"}));
    EXPECT_EQ(knob->value, 12);
    EXPECT_EQ(manager.capture, nullptr);
    // After the release the capture is gone, so a second release is not taken and a further move
    // does not change the value.
    EXPECT_FALSE(Send(CCMSG_MOUSE_UP, 40, 26));
    Send(CCMSG_MOUSE_MOVE, 40, 26, 14, 0);
    EXPECT_EQ(knob->value, 12);
}

TEST_F(PotFixture, APressOutsideTheKnobIsNotTaken)
{
    CCPotControl::dragMode = CCPotControl::dragVertical;
    AddKnob(0, 127, 10);
    // x 42 is the right edge of the rectangle 10..42, which the hit test leaves outside the knob.
    EXPECT_FALSE(Send(CCMSG_MOUSE_DOWN, 42, 26));
    EXPECT_EQ(manager.capture, nullptr);
    EXPECT_TRUE(DragCalls().empty());
}

TEST_F(PotFixture, RotaryMovesFollowThePointersAngleAroundTheCentre)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 100, 0);
    // The press only sets the starting angle; the value does not jump to the press point.
    ASSERT_TRUE(Send(CCMSG_MOUSE_DOWN, 30, 12));
    EXPECT_EQ(knob->value, 0);
    struct Case
    {
        i32 x, y, value;
    } cases[] = {{12, 26, 19}, {26, 12, 50}, {40, 26, 81}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Send(CCMSG_MOUSE_MOVE, c.x, c.y));
        EXPECT_EQ(knob->value, c.value) << c.x << "," << c.y;
    }
    EXPECT_TRUE(DragCalls().empty());
}

TEST_F(PotFixture, ARawValueKnobStillMapsItsSweepOntoItsLimits)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 100, 0);
    // Raw value mode does not change the rotary mapping: straight up still gives the middle of the
    // limits, 50.
    knob->rawValueMode = 1;
    Send(CCMSG_MOUSE_DOWN, 30, 12);
    Send(CCMSG_MOUSE_MOVE, 26, 12);
    EXPECT_EQ(knob->value, 50);
    EXPECT_EQ(knob->rawValueMode, 1);
}

TEST_F(PotFixture, PassingTheMaximumHoldsTheKnobThereUntilAQuarterTurn)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 100, 0);
    Send(CCMSG_MOUSE_DOWN, 26, 12);
    // Clockwise from the right, across the bottom and up the left side.
    struct Case
    {
        i32 x, y, value;
    } path[] = {{40, 26, 81}, {40, 40, 97}, {30, 40, 100}, {26, 40, 100},
                {20, 40, 100}, {12, 32, 100}, {12, 26, 19}, {26, 12, 50}};
    for (const Case& c : path)
    {
        Send(CCMSG_MOUSE_MOVE, c.x, c.y);
        EXPECT_EQ(knob->value, c.value) << c.x << "," << c.y;
    }
}

TEST_F(PotFixture, PassingTheMinimumHoldsTheKnobThereUntilThreeQuarters)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 100, 50);
    Send(CCMSG_MOUSE_DOWN, 26, 12);
    struct Case
    {
        i32 x, y, value;
    } path[] = {{12, 26, 19}, {12, 40, 3}, {20, 40, 0}, {26, 40, 0}, {32, 40, 0}, {40, 40, 0}, {40, 26, 81}};
    for (const Case& c : path)
    {
        Send(CCMSG_MOUSE_MOVE, c.x, c.y);
        EXPECT_EQ(knob->value, c.value) << c.x << "," << c.y;
    }
}

TEST_F(PotFixture, APressAgainRearmsTheGuard)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 100, 0);
    // Moving past the maximum sets guardState to 1; a new press has to clear it, or the knob would
    // stay held at 100 and the move near the left side could not bring it below 20.
    Send(CCMSG_MOUSE_DOWN, 40, 26);
    Send(CCMSG_MOUSE_MOVE, 40, 40);
    Send(CCMSG_MOUSE_MOVE, 30, 40);
    EXPECT_EQ(knob->guardState, 1u);
    Send(CCMSG_MOUSE_UP, 30, 40);
    Send(CCMSG_MOUSE_DOWN, 12, 32);
    EXPECT_EQ(knob->guardState, 0u);
    Send(CCMSG_MOUSE_MOVE, 12, 30);
    EXPECT_LT(knob->value, 20);
}

// The centre has no angle: a move there must not turn NaN into a value for the device.
TEST_F(PotFixture, ARotaryPressOrMoveOnTheCentreIsIgnored)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 100, 30);
    Send(CCMSG_MOUSE_DOWN, 26, 26);
    EXPECT_EQ(manager.capture, knob);
    // A move on the centre keeps the value and must leave lastAngle and lastTurn usable, so the
    // next move off the centre still maps to an angle.
    Send(CCMSG_MOUSE_MOVE, 26, 26);
    EXPECT_EQ(knob->value, 30);
    EXPECT_TRUE(owner.Changes().empty());
    EXPECT_FALSE(std::isnan(knob->lastAngle));
    EXPECT_FALSE(std::isnan(knob->lastTurn));
    Send(CCMSG_MOUSE_MOVE, 26, 12);
    EXPECT_EQ(knob->value, 50);
    Send(CCMSG_MOUSE_MOVE, 26, 26);
    EXPECT_EQ(knob->value, 50);
    EXPECT_EQ(owner.Changes().size(), 1u);
}

TEST_F(PotFixture, WheelStepsByOneInsideTheKnobInAnyMode)
{
    CCPotControl::dragMode = CCPotControl::dragRotary;
    AddKnob(0, 127, 10);
    struct Case
    {
        u32 id;
        i32 x;
        bool handled;
        i32 value;
    } cases[] = {{CCMouseMsg::WheelId(-1.0), 20, true, 11},
                 {CCMouseMsg::WheelId(1.0), 20, true, 10},
                 {0, 20, true, 9},
                 {CCMouseMsg::WheelId(-1.0), 50, false, 9}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Wheel(c.id, c.x, 20), c.handled) << c.id;
        EXPECT_EQ(knob->value, c.value) << c.id;
    }
    ASSERT_EQ(owner.Changes().size(), 3u);
}

TEST_F(PotFixture, CursorKindFollowsTheSharedDragMode)
{
    AddKnob(0, 127, 10);
    struct Case
    {
        i32 mode;
        u32 kind;
        CCCursorShape shape;
    } cases[] = {{0, 303, CCCursorShape::openHand},
                 {1, 302, CCCursorShape::openHand},
                 {2, 304, CCCursorShape::resizeLeftRight}};
    for (const Case& c : cases)
    {
        CCPotControl::dragMode = c.mode;
        EXPECT_EQ(knob->GetCursor({20, 20}), c.kind);
        // The shape is reset before each move so that the check sees only what this move set.
        cursor.shape = CCCursorShape::arrow;
        Send(CCMSG_MOUSE_MOVE, 20, 20);
        EXPECT_EQ(cursor.shape, c.shape) << "mode " << c.mode;
    }
    knob->SetEnabled(false, 0);
    // A disabled knob asks for no cursor kind, 0.
    EXPECT_EQ(knob->GetCursor({20, 20}), 0u);
}

TEST_F(PotFixture, APushedValueIsStoredWithoutReportAndWithoutRedraw)
{
    AddKnob(0, 127, 0);
    manager.flushes.clear();
    // A pushed value of 0.5 over 0..127 is 63.5, and the knob stores 63. It is not reported to the
    // owner. With 0 in the third place nothing is flushed; the same message with 1 there causes
    // exactly one flush.
    CCMsg m = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 0, 0.5f);
    EXPECT_TRUE(manager.DispatchMessage(&m));
    EXPECT_EQ(knob->value, 63);
    EXPECT_TRUE(owner.Changes().empty());
    EXPECT_TRUE(manager.flushes.empty());
    m = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 1, 1.0f);
    manager.DispatchMessage(&m);
    EXPECT_EQ(knob->value, 127);
    EXPECT_EQ(manager.flushes.size(), 1u);
}

TEST_F(PotFixture, ADisabledKnobTakesNoPressAndNoWheel)
{
    CCPotControl::dragMode = CCPotControl::dragVertical;
    AddKnob(0, 127, 10);
    knob->SetEnabled(false, 0);
    EXPECT_FALSE(Send(CCMSG_MOUSE_DOWN, 26, 26));
    EXPECT_FALSE(Wheel(CCMouseMsg::WheelId(-1.0), 26, 26));
    EXPECT_EQ(knob->value, 10);
    EXPECT_TRUE(DragCalls().empty());
}

TEST_F(PotFixture, TheLabelBandLiesAlongTheBottomOfTheKnobAndFollowsItsMoves)
{
    auto* panel = new CCPageObject(CCRect{10, 10, 60, 60});
    manager.AddChild(panel);
    knob = new CCPotControl(5, {0, 0, 32, 32}, 0, 127, 0, 10, 0, &owner, 0, 0);
    panel->AddChild(knob);
    // The knob's local rectangle (0, 0, 32, 32) lands at (10, 10, 42, 42) inside the panel. The
    // label band is its bottom 12 pixels, from x 11 to 42. Offsetting the panel by (5, 3) moves
    // the band by the same amount.
    EXPECT_EQ(knob->labelRect, (CCRect{11, 30, 42, 42}));
    CCPageObject::Offset(panel, 5, 3);
    EXPECT_EQ(knob->labelRect, (CCRect{16, 33, 47, 45}));
}

namespace
{
// Four 8-pixel frames, each one colour: frame k is (40k + 10, 200 - 40k, 77).
std::array<u8, 3> FrameColour(u32 frame) { return {u8(40 * frame + 10), u8(200 - 40 * frame), 77}; }

// A 32 x 6 image whose columns 0..7, 8..15, 16..23 and 24..31 each hold one frame's colour.
SyntheticImage FourFrameStrip(u32 id)
{
    // Id, width 32, height 6 and the column colours filled in below.
    SyntheticImage image{id, 32, 6, {}};
    for (u32 x = 0; x < 32; ++x)
        image.columnColours.push_back(FrameColour(x / 8));
    return image;
}

// Turns a frame colour into the byte form that PixelAt returns.
std::vector<u8> Rgb(std::array<u8, 3> c) { return {c[0], c[1], c[2]}; }
}

TEST_F(PotFixture, TheKnobShowsTheFrameItsValueSelectsAfterADrag)
{
    SyntheticArchive archive({FourFrameStrip(9147)});
    CCPotControl::dragMode = CCPotControl::dragHorizontal;
    // Frame width: the rectangle's width less the knob's offset, 2.
    knob = new CCPotControl(5, {10, 10, 20, 16}, 0, 3, 9147, 0, 0, &owner, 0, 2);
    // The strip comes from the archive by the image id 9147. Its 32-pixel width cut into 8-pixel
    // frames gives frameCount 4.
    ASSERT_NE(knob->strip, nullptr);
    EXPECT_EQ(knob->frameCount, 4);
    manager.AddChild(knob);
    manager.DrawTree(&ctx, true);
    // Both (12, 12) and (19, 15) lie inside the knob's 10 x 6 rectangle, so together they check
    // that the whole frame was drawn.
    EXPECT_EQ(PixelAt(ctx, 12, 12), Rgb(FrameColour(0)));
    EXPECT_EQ(PixelAt(ctx, 19, 15), Rgb(FrameColour(0)));

    Send(CCMSG_MOUSE_DOWN, 14, 12);
    // In this mode a 5-pixel move steps the 0..3 knob by one and the knob redraws itself with
    // frame 1, without another DrawTree.
    Send(CCMSG_MOUSE_MOVE, 19, 12, 5, 0);
    ASSERT_EQ(knob->value, 1);
    EXPECT_EQ(PixelAt(ctx, 12, 12), Rgb(FrameColour(1)));
    EXPECT_EQ(PixelAt(ctx, 19, 15), Rgb(FrameColour(1)));
    // The maximum gives frame 4, drawn as the last one.
    Send(CCMSG_MOUSE_MOVE, 19, 12, 5, 0);
    Send(CCMSG_MOUSE_MOVE, 19, 12, 5, 0);
    ASSERT_EQ(knob->value, 3);
    EXPECT_EQ(PixelAt(ctx, 12, 12), Rgb(FrameColour(3)));
    Send(CCMSG_MOUSE_UP, 19, 12);

    CCBitmapCache* cache = CCGetBitmapCache();
    // The knob holds exactly one reference to its strip and gives it up when deleted, so
    // afterwards the cache holds no live bitmaps.
    EXPECT_EQ(cache->GetRefs(knob->strip), 1u);
    delete manager.RemoveChild(knob);
    knob = nullptr;
    EXPECT_EQ(cache->GetLiveCount(), 0);
}

TEST_F(PotFixture, AKnobWithoutItsImageDrawsNothingButStillTurns)
{
    SyntheticArchive archive({FourFrameStrip(9147)});
    CCPotControl::dragMode = CCPotControl::dragHorizontal;
    // Image id 9148 is not in the archive, so the knob has no strip and no frames, yet it still
    // captures the drag and steps.
    knob = new CCPotControl(5, {10, 10, 20, 16}, 0, 3, 9148, 0, 0, &owner, 0, 2);
    EXPECT_EQ(knob->strip, nullptr);
    EXPECT_EQ(knob->frameCount, 0);
    manager.AddChild(knob);
    const std::vector<u8> before = AllPixels(ctx);
    Send(CCMSG_MOUSE_DOWN, 14, 12);
    Send(CCMSG_MOUSE_MOVE, 19, 12, 5, 0);
    EXPECT_EQ(knob->value, 1);
    // A value change leaves every pixel as it was, since there is no frame to draw.
    EXPECT_EQ(AllPixels(ctx), before);
}
