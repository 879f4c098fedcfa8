/*
 * Checks that a quit requested outside any CCModalScope runs its callback at once, while one
 * requested inside a scope stays pending until Poll finds that every scope has ended.
 */
#include <gtest/gtest.h>

#include <optional>

#include "editor/app/DeferredQuit.h"
#include "toolkit/core/CCModalScope.h"

TEST(DeferredQuit, AQuitOutsideAModalWaitIsCarriedOutAtOnce)
{
    int quits = 0;
    DeferredQuit quit([&] { ++quits; });
    quit.Request();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(quit.IsPending());
}

TEST(DeferredQuit, AQuitDuringAModalWaitIsCarriedOutOnceTheWaitHasEnded)
{
    int quits = 0;
    DeferredQuit quit([&] { ++quits; });
    // The outer wait is held in an optional so that it can end partway through the test, after the
    // inner one. Two requests and the extra polls still give exactly one quit.
    std::optional<CCModalScope> outer(std::in_place);
    {
        CCModalScope inner;
        quit.Request();
        quit.Request();
        quit.Poll();
    }
    quit.Poll();
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(quit.IsPending());
    outer.reset();
    quit.Poll();
    quit.Poll();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(quit.IsPending());
}
