/*
 * Checks how a TestControl handles mouse messages and hit tests once added to a CountingManager
 * that is wired to a SmallProcess. The fixture links the manager and process both ways, sets
 * parameter 5's default to 0.4, and adds a control bound to parameter 5 that reports to a
 * RecordingOwner. Members are destroyed in reverse order, process before manager, and the
 * destructor clears the manager's process pointer before that.
 */
#include <gtest/gtest.h>

#include "support/BindingFixtures.h"

namespace
{
CCMouseMsg Mouse(u16 code, i32 x, i32 y)
{
    CCMouseMsg m;
    m.code = code;
    m.x = x;
    m.y = y;
    return m;
}

class ControlInput : public ::testing::Test
{
protected:
    ControlInput() : process(16, {5}, 10)
    {
        manager.process = &process;
        process.editor = &manager;
        process.Init();
        process.table->Get(5)->defaultValue = 0.4f;
        control = new TestControl(5, {10, 10, 30, 30}, 0, 10, &owner);
        manager.AddChild(control);
    }
    ~ControlInput() override { manager.process = nullptr; }

    RecordingOwner owner;
    CountingManager manager;
    SmallProcess process;
    TestControl* control = nullptr;
};

TEST_F(ControlInput, ADisabledControlSeesMovesOnly)
{
    // Disabled, the control refuses presses, releases, wheel and double clicks. A move still
    // reaches it and sets hover, but the value stays 0.
    control->SetEnabled(false, 48);
    for (u16 code : {CCMSG_MOUSE_DOWN, CCMSG_MOUSE_UP, CCMSG_MOUSE_WHEEL, CCMSG_MOUSE_DOUBLE_CLICK})
    {
        CCMouseMsg m = Mouse(code, 15, 15);
        EXPECT_FALSE(control->HandleMouse(&m));
    }
    CCMouseMsg move = Mouse(CCMSG_MOUSE_MOVE, 15, 15);
    control->HandleMouse(&move);
    EXPECT_EQ(control->mouseCodes, std::vector<u16>{CCMSG_MOUSE_MOVE});
    EXPECT_EQ(control->hovered, 1);
    EXPECT_EQ(control->value, 0);
}

TEST_F(ControlInput, MovesTrackHoverAndTellTheManager)
{
    // A move inside sets hovered and makes this control the manager's hover; a move outside clears
    // hovered.
    CCMouseMsg on = Mouse(CCMSG_MOUSE_MOVE, 12, 12);
    control->HandleMouse(&on);
    EXPECT_EQ(control->hovered, 1);
    EXPECT_EQ(manager.hover, control);
    CCMouseMsg off = Mouse(CCMSG_MOUSE_MOVE, 50, 50);
    control->HandleMouse(&off);
    EXPECT_EQ(control->hovered, 0);
}

TEST_F(ControlInput, ADoubleClickResetsToTheDefaultThenActsAsAPress)
{
    // Inside the control, the default 0.4 comes out as value 4 and is reported to the owner once.
    // The message code is then rewritten to a press, so the control handles it as one. Outside the
    // control, the value 9 and the code are left unchanged.
    control->SetValue(9, false, false, true);
    CCMouseMsg dbl = Mouse(CCMSG_MOUSE_DOUBLE_CLICK, 15, 15);
    control->HandleMouse(&dbl);
    EXPECT_EQ(control->value, 4);
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].value, 4);
    EXPECT_EQ(control->mouseCodes, std::vector<u16>{CCMSG_MOUSE_DOWN});
    EXPECT_EQ(dbl.code, CCMSG_MOUSE_DOWN);

    CCMouseMsg outside = Mouse(CCMSG_MOUSE_DOUBLE_CLICK, 80, 80);
    control->SetValue(9, false, false, true);
    control->HandleMouse(&outside);
    EXPECT_EQ(control->value, 9);
    EXPECT_EQ(outside.code, CCMSG_MOUSE_DOUBLE_CLICK);
}

TEST_F(ControlInput, AChildControlUnderThePointIsHitInsteadOfItsParent)
{
    // The child's {2,2,8,8} is relative to the parent at {10,10}, so (15,15) hits the child and
    // not the parent. (25,25) hits the parent, and (30,30) is past its exclusive edge.
    auto* child = new TestControl(CCID_NONE, {2, 2, 8, 8}, 0, 1);
    control->AddChild(child);
    EXPECT_TRUE(child->HitTest({15, 15}));
    EXPECT_FALSE(control->HitTest({15, 15}));
    EXPECT_TRUE(control->HitTest({25, 25}));
    EXPECT_FALSE(control->HitTest({30, 30}));
}

TEST_F(ControlInput, AHitRectangleReplacesTheRectangleWhenSet)
{
    // With hitRect set, (1,1) hits and (15,15) does not, although (15,15) lies inside the
    // control's own rectangle.
    control->hitRect = {0, 0, 5, 5};
    EXPECT_TRUE(control->HitTest({1, 1}));
    EXPECT_FALSE(control->HitTest({15, 15}));
}

}
