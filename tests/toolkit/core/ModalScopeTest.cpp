/*
 * Tests a nesting counter of modal scopes that every instance shares, and a mouse filter. While
 * any scope is up, the filter lets through only the release of a button pressed before the scope
 * opened. The filter remembers which button went down as messages pass through it, so the order of
 * presses and scopes matters. Outside a scope it admits every code.
 */
#include <gtest/gtest.h>

#include "toolkit/core/CCModalMouseFilter.h"
#include "toolkit/core/CCModalScope.h"

TEST(ModalScope, IsActiveWhileAnyNestedScopeIsUp)
{
    EXPECT_FALSE(CCModalScope::IsActive());
    {
        CCModalScope outer;
        EXPECT_TRUE(CCModalScope::IsActive());
        {
            CCModalScope inner;
            // The depth is static, so it counts both live scopes and falls back one level when
            // inner is destroyed.
            EXPECT_EQ(CCModalScope::Depth(), 2u);
        }
        EXPECT_TRUE(CCModalScope::IsActive());
    }
    EXPECT_FALSE(CCModalScope::IsActive());
}

TEST(ModalMouseFilter, EverythingPassesOutsideAModalScope)
{
    CCModalMouseFilter filter;
    for (u16 code : {CCMSG_MOUSE_MOVE, CCMSG_MOUSE_DOWN, CCMSG_MOUSE_UP, CCMSG_MOUSE_UP, CCMSG_MOUSE_WHEEL,
                     CCMSG_MOUSE_DOWN_OTHER, CCMSG_MOUSE_UP_OTHER, CCMSG_MOUSE_DOUBLE_CLICK})
        EXPECT_TRUE(filter.Admit(code)) << code;
}

TEST(ModalMouseFilter, OnlyTheReleaseOfAnEarlierPressPassesDuringAModalWait)
{
    CCModalMouseFilter filter;
    // The press is admitted outside the scope, so the filter records the left button as down
    // before the wait starts.
    ASSERT_TRUE(filter.Admit(CCMSG_MOUSE_DOWN));
    {
        CCModalScope modal;
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_MOVE));
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_WHEEL));
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_DOWN_OTHER));
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_UP_OTHER));
        EXPECT_TRUE(filter.Admit(CCMSG_MOUSE_UP));
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_UP)) << "a second release has no press";
    }
}

TEST(ModalMouseFilter, APressDuringTheWaitIsDroppedWithItsRelease)
{
    CCModalMouseFilter filter;
    {
        CCModalScope modal;
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_DOWN));
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_DOUBLE_CLICK));
        // A release whose press was refused during the wait is refused too, so the button stays
        // recorded as up afterwards.
        EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_UP));
    }
    EXPECT_FALSE(filter.IsLeftDown());
    EXPECT_TRUE(filter.Admit(CCMSG_MOUSE_MOVE));
}

TEST(ModalMouseFilter, ARightPressBeforeTheWaitReleasesOnlyTheRightButton)
{
    CCModalMouseFilter filter;
    ASSERT_TRUE(filter.Admit(CCMSG_MOUSE_DOWN_OTHER));
    // The scope lives until the end of the test, so both checks below run inside the wait.
    CCModalScope modal;
    EXPECT_FALSE(filter.Admit(CCMSG_MOUSE_UP));
    EXPECT_TRUE(filter.Admit(CCMSG_MOUSE_UP_OTHER));
}
