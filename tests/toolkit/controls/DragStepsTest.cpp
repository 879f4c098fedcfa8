/*
 * Checks the free functions that turn pointer movement into control steps: the knob frame index,
 * the angle of a point around a knob centre, the direction and end guard of a circular drag, the
 * vertical, horizontal and slider drag steps, and the thumb position on a slider track. Each test
 * is a table of inputs and exact expected results, and the streamed message names the inputs of a
 * failing case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/controls/CCDragSteps.h"

// The maximum lands one past the last frame; drawing limits it to the last.
TEST(DragSteps, KnobFrameIsFramesTimesTheOffsetOverMaxMinusMin)
{
    // Results are truncated, not rounded: 64 frames at 63 of 0..127 is 64*63/127 = 31.7, expected
    // as 31. When min equals max the frame is 0.
    struct Case
    {
        u16 frames;
        i32 value, min, max;
        u32 frame;
    } cases[] = {
        {128, 0, 0, 127, 0},    {128, 63, 0, 127, 63},  {128, 126, 0, 127, 126}, {128, 127, 0, 127, 128},
        {64, 127, 0, 127, 64},  {64, 63, 0, 127, 31},   {128, 5, 5, 5, 0},       {128, 0, -10, 10, 64},
        {128, 10, -10, 10, 128}, {128, -10, -10, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCPotFrame(c.frames, c.value, c.min, c.max), c.frame)
            << c.frames << " frames, " << c.value << " in " << c.min << ".." << c.max;
}

TEST(DragSteps, TurnsGrowClockwiseFromBelowTheCentre)
{
    // Going by the case comments, the turn runs from 0.25 left of the centre through 0.5 above and
    // 0.75 right to 1.0 below, so a point straight below reports 1.0 rather than 0.
    struct Case
    {
        i32 vx, vy;
        f32 turn;
    } cases[] = {
        {10, 0, 0.25f},   // point left of the centre
        {0, 10, 0.5f},    // above
        {-10, 0, 0.75f},  // right
        {0, -10, 1.0f},   // below
        {7, -7, 0.125f},  // lower left
        {-7, -7, 0.875f}, // lower right
        {7, 7, 0.375f},   // upper left
        {-7, 7, 0.625f},  // upper right
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CCPotTurn(c.vx, c.vy), c.turn, 1e-6f) << c.vx << "," << c.vy;
}

TEST(DragSteps, APointOnTheCentreHasNoTurn)
{
    // The zero vector has no angle, so the result is NaN instead of a value in 0..1.
    EXPECT_TRUE(std::isnan(CCPotTurn(0, 0)));
}

TEST(DragSteps, DirectionCountsCrossingTheDeadZoneTowardTheMinimumAsIncreasing)
{
    // Ordinary moves count as decreasing when the angle drops or stays equal. A jump from above 1
    // to below 0 counts as increasing, and from below 0 to above 1 as decreasing, so crossing the
    // gap between the two ends reads as continuing the motion before it.
    struct Case
    {
        f32 angle, previous;
        bool decreasing;
    } cases[] = {
        {0.5f, 0.6f, true},     {0.6f, 0.5f, false},   {0.5f, 0.5f, true},
        {-0.05f, 0.02f, true},  {-0.05f, -0.1f, false}, {-0.05f, 1.1f, false},
        {1.1f, 0.95f, false},   {1.1f, 1.12f, true},   {1.1f, -0.05f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCPotIsDecreasing(c.angle, c.previous), c.decreasing) << c.angle << " after " << c.previous;
}

TEST(DragSteps, GuardHoldsAnEndUntilThePointerIsWellBackInsideTheSweep)
{
    // State 0 is free, 1 holds the maximum end and 2 the minimum end. CCPotGuardAllows updates
    // state through its first argument, so each step depends on the state the step before left
    // behind.
    struct Step
    {
        f32 turn;
        bool decreasing;
        bool allows;
        u32 state;
    };
    // With limits 0.1 and 0.9, a rising turn of 0.95 sets state 1; turns that wrapped round to
    // 0.02..0.24 are then refused, and 0.25 frees the guard again.
    const Step pastMaximum[] = {
        {0.80f, false, true, 0}, {0.95f, false, true, 1}, {0.02f, false, false, 1}, {0.15f, false, false, 1},
        {0.24f, false, false, 1}, {0.25f, false, true, 0}, {0.40f, false, true, 0},
    };
    // The mirror image: falling to 0.05 sets state 2, wrapped turns from 0.98 down to 0.76 are
    // refused, and 0.75 frees it.
    const Step pastMinimum[] = {
        {0.20f, true, true, 0}, {0.05f, true, true, 2}, {0.98f, true, false, 2}, {0.85f, true, false, 2},
        {0.76f, true, false, 2}, {0.75f, true, true, 0}, {0.60f, true, true, 0},
    };
    // Turning back from the maximum end is allowed at once; state stays 1 at 0.93 and clears at
    // 0.85, below the 0.9 limit.
    const Step backFromTheMaximumEnd[] = {
        {0.95f, false, true, 1}, {0.93f, true, true, 1}, {0.85f, true, true, 0},
    };
    for (const auto* path : {pastMaximum, pastMinimum})
    {
        u32 state = 0;
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_EQ(CCPotGuardAllows(state, path[i].turn, path[i].decreasing, 0.1f, 0.9f), path[i].allows)
                << "turn " << path[i].turn;
            EXPECT_EQ(state, path[i].state) << "turn " << path[i].turn;
        }
    }
    u32 state = 0;
    for (const Step& s : backFromTheMaximumEnd)
    {
        EXPECT_EQ(CCPotGuardAllows(state, s.turn, s.decreasing, 0.1f, 0.9f), s.allows) << "turn " << s.turn;
        EXPECT_EQ(state, s.state) << "turn " << s.turn;
    }
}

TEST(DragSteps, VerticalDragCrossesTheRangeInOneHundredPixelsUpward)
{
    struct Case
    {
        // Upward movement (negative y) raises the value. Pure vertical cases match
        // range*pixels/100 truncated toward zero: 127*10/100 = 12.7 gives 12, a 5-pixel drop gives
        // -6. Horizontal movement adds a share of its own, so (7,2) steps +1 while (6,2) stays 0.
        i32 range;
        CCPoint d;
        i32 step;
    } cases[] = {
        {127, {0, -1}, 1}, {127, {0, -10}, 12}, {127, {0, -100}, 127}, {127, {0, 5}, -6},
        {35, {0, -1}, 0},  {35, {0, -3}, 1},    {127, {3, -3}, 3},     {127, {0, 0}, 0},
        {127, {6, 2}, 0},  {127, {7, 2}, 1},    {127, {-7, 2}, -1},    {127, {-6, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCVerticalDragStep(c.range, c.d), c.step) << "range " << c.range << " d " << c.d.x << "," << c.d.y;
}

TEST(DragSteps, HorizontalDragStepsOnceTheThresholdIsExceededAndIgnoresTheVertical)
{
    struct Case
    {
        // With threshold 4, a horizontal move of more than 4 pixels gives one step of its sign
        // however far it goes, and vertical movement never counts.
        CCPoint d;
        i32 step;
    } cases[] = {{{4, 0}, 0}, {{5, 0}, 1}, {{-5, 0}, -1}, {{-4, -50}, 0}, {{0, 80}, 0}, {{30, -90}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CCHorizontalDragStep(c.d, 4), c.step) << c.d.x << "," << c.d.y;
}

TEST(DragSteps, SliderDragCrossesTheRangeInTwoHundredPixels)
{
    struct Case
    {
        // Expected steps match range*dx/200 truncated: 9*23/200 = 1.03 steps once, 9*22/200 = 0.99
        // does not.
        i32 range, dx, step;
    } cases[] = {{9, 22, 0}, {9, 23, 1}, {9, -23, -1}, {9, 200, 9}, {9, -22, 0}, {127, 2, 1}, {127, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CCSliderDragStep(c.range, c.dx), c.step) << "range " << c.range << " dx " << c.dx;
}

TEST(DragSteps, ThumbCentreTravelsFromTheTrackLeftToItsRight)
{
    // Track 124..276 is 152 wide and the thumb 20. The returned left edge runs from 124-10 at
    // value 0 to 276-10 at 9, which puts the thumb's centre on each track end; value 4 gives 114 +
    // 152*4/9 = 181.6, truncated to 181.
    const CCRect track{124, 50, 276, 70};
    struct Case
    {
        i32 value, x;
    } cases[] = {{0, 124 - 10}, {9, 124 + 142}, {4, 124 + 57}};
    for (const Case& c : cases)
        EXPECT_EQ(CCSliderThumbX(track, 20, c.value, 0, 9), c.x) << "value " << c.value;
}
