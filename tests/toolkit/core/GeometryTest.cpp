/*
 * Checks the rectangle and message value types used across the toolkit. Rectangles are given as
 * left, top, right and bottom, with the right and bottom edges excluded, and the tests cover their
 * containment, overlap, intersection and union. They also cover the redraw and value defaults each
 * message constructor sets, and the rounding of wheel and drag amounts. Each test stands alone
 * with no shared state.
 */
#include <gtest/gtest.h>

#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCRect.h"

TEST(Geometry, PointsOnTheRightOrBottomEdgeAreOutside)
{
    const CCRect r{10, 10, 20, 20};
    EXPECT_TRUE(r.Contains({10, 10}));
    EXPECT_TRUE(r.Contains({19, 19}));
    EXPECT_FALSE(r.Contains({20, 15}));
    EXPECT_FALSE(r.Contains({15, 20}));
    // A rectangle whose right equals its left has zero width, so it is empty whatever its height.
    EXPECT_TRUE((CCRect{10, 10, 10, 40}).IsEmpty());
}

TEST(Geometry, RectanglesTouchingAlongAnEdgeDoNotOverlap)
{
    struct Case
    {
        CCRect a, b;
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {{0, 0, 10, 10}, {9, 9, 20, 20}, true},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
        // Each case is checked in both orders, since overlap must not depend on which rectangle
        // asks.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
    }
}

TEST(Geometry, IntersectionOfDisjointRectanglesIsZero)
{
    EXPECT_EQ((CCRect{0, 0, 10, 10}).Intersect({20, 20, 30, 30}), (CCRect{0, 0, 0, 0}));
    // The intersection takes the larger left and top and the smaller right and bottom: max(0,5)=5
    // and min(10,30)=10, giving {5, 5, 10, 10}.
    EXPECT_EQ((CCRect{0, 0, 10, 10}).Intersect({5, 5, 30, 30}), (CCRect{5, 5, 10, 10}));
    // The union takes the smaller left and top and the larger right and bottom: left 0, top 0,
    // right 30, bottom 10.
    EXPECT_EQ((CCRect{0, 5, 10, 10}).Union({5, 0, 30, 8}), (CCRect{0, 0, 30, 10}));
}

TEST(Messages, ConstructorsSetTheirRedrawDefaults)
{
    EXPECT_EQ(CCMsg(CCMSG_TIMER, 256).redraw, 1);
    EXPECT_EQ(CCMsg(CCMSG_TIMER, 256).force, 0);
    EXPECT_EQ(CCMsg(CCMSG_EDIT_COMMIT, 3, "x").redraw, 0);
    EXPECT_EQ(CCMsg(CCMSG_FADE_DONE).redraw, 0);
    EXPECT_EQ(CCMsg(CCMSG_REDRAW, nullptr, 1).objectOnly, 1);

    const CCMsg n = CCMsg::Normalised(CCMSG_SET_VALUE, 7, 0, 0.5f);
    EXPECT_EQ(n.redraw, 0);
    EXPECT_FLOAT_EQ(n.fvalue, 0.5f);
    const CCMsg i = CCMsg::Integer(CCMSG_SET_VALUE, 7, -3, 1);
    EXPECT_EQ(i.value, -3);
    EXPECT_EQ(i.redraw, 1);
    EXPECT_EQ(i.fvalue, 0.0f);
}

TEST(Messages, WheelDeltaTruncatesTowardZeroAndDragOffsetsRoundHalfToEven)
{
    // A positive delta gives a negative id, and a small negative one truncates to 0 instead of
    // rounding to -1.
    EXPECT_EQ(static_cast<i32>(CCMouseMsg::WheelId(0.25)), -64);
    EXPECT_EQ(static_cast<i32>(CCMouseMsg::WheelId(-0.001)), 0);
    // Ties go to the even neighbour, so 2.5 and -2.5 move toward zero while 3.5 moves away from
    // it.
    EXPECT_EQ(CCMouseMsg::RoundOffset(2.5), 2);
    EXPECT_EQ(CCMouseMsg::RoundOffset(3.5), 4);
    EXPECT_EQ(CCMouseMsg::RoundOffset(-2.5), -2);
}
