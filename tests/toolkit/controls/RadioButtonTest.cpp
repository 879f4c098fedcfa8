/*
 * Checks radio groups whose value is the index of the selected member. One group has four latch
 * members, another is built from simple buttons. Selection reaches the group through SetValue,
 * clicks, the wheel, double clicks and pushed normalised values. The members always mirror the
 * group's index. A change the group reports reaches the log under the group's id, 20, while pushed
 * values and silent setup are not reported. The tests also cover out-of-range indexes, foreign
 * change messages, enable masks and the background the group draws.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/support/ControlFixtures.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCSimpleRadioButton.h"
#include "toolkit/controls/CSimpleButton.h"

namespace
{
// A group of four latch members, 10 pixels wide each, side by side at (0, 0).
struct RadioPage
{
    RadioPage()
    {
        // Id 20 is the id under which the group reports and takes pushed values and enable masks;
        // the log records its reports.
        group = new CCSimpleRadioButton(20, CCRect{0, 0, 40, 10}, 4, 0, 0, &log, 0);
        manager.AddChild(group);
        for (i32 i = 0; i < 4; ++i)
            members.push_back(group->AddOnOffButton({10 * i, 0, 10 * i + 10, 10}, 0, i == 0, 0));
    }
    // The members' values in order; the selected member holds 1 and the others 0.
    std::vector<i32> MemberValues() const
    {
        std::vector<i32> out;
        for (const CCOnOffButton* m : members)
            out.push_back(m->value);
        return out;
    }
    // The id carries the wheel's direction for CCMSG_MOUSE_WHEEL and is 0 for the other messages.
    bool Send(u16 code, i32 x, i32 y, u32 id = 0) { return SendMouse(manager, code, x, y, id); }

    ValueLog log;
    RecordingManager manager;
    CCRadioButton* group;
    std::vector<CCOnOffButton*> members;
};
} // namespace

TEST(RadioButton, SettingAnIndexSelectsThatMemberAndReportsIt)
{
    RadioPage page;
    page.group->SetValue(2, true, true, false);
    EXPECT_EQ(page.group->value, 2);
    EXPECT_EQ(page.MemberValues(), (std::vector<i32>{0, 0, 1, 0}));
    ASSERT_EQ(page.log.changes.size(), 1u);
    EXPECT_EQ(page.log.changes[0].id, 20u);
    EXPECT_EQ(page.log.changes[0].value, 2);
}

TEST(RadioButton, AnIndexPastEitherEndIsIgnored)
{
    RadioPage page;
    // 4 is one past the last member and -1 is below the first; both are dropped without any change
    // or report.
    page.group->SetValue(4, true, true, false);
    page.group->SetValue(-1, true, true, false);
    EXPECT_EQ(page.group->value, 0);
    EXPECT_EQ(page.MemberValues(), (std::vector<i32>{1, 0, 0, 0}));
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(RadioButton, ClickingAMemberSwitchesTheOthersOffAndTheGroupReportsTheIndex)
{
    RadioPage page;
    // x 35 lies in the fourth member, which covers 30..40, so the group moves to index 3.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 35, 5));
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_UP, 35, 5));
    EXPECT_EQ(page.MemberValues(), (std::vector<i32>{0, 0, 0, 1}));
    EXPECT_EQ(page.group->value, 3);
    ASSERT_EQ(page.log.changes.size(), 1u);
    EXPECT_EQ(page.log.changes[0].id, 20u);
    EXPECT_EQ(page.log.changes[0].value, 3);

    // The selected member again: a latch stays set and nothing is reported.
    page.Send(CCMSG_MOUSE_DOWN, 35, 5);
    page.Send(CCMSG_MOUSE_UP, 35, 5);
    EXPECT_EQ(page.log.changes.size(), 1u);
}

TEST(RadioButton, TheWheelStepsThroughTheMembersAndStopsAtTheEnds)
{
    RadioPage page;
    // At index 0 a wheel of 256 is taken but has no lower member to move to, so there is no
    // change. A wheel of -256 and a wheel of 0 each move one member up.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 5, 5, 256));
    EXPECT_EQ(page.group->value, 0);
    EXPECT_TRUE(page.log.changes.empty());
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 5, 5, static_cast<u32>(-256)));
    EXPECT_EQ(page.group->value, 1);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 25, 5, 0));
    EXPECT_EQ(page.group->value, 2);
    EXPECT_EQ(page.MemberValues(), (std::vector<i32>{0, 0, 1, 0}));
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1, 2}));
    // x 50 lies outside all four members, so the wheel is not taken.
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_WHEEL, 50, 5, 0));
}

TEST(RadioButton, APushedValueMovesTheMembersWithoutAMessage)
{
    RadioPage page;
    // A pushed value of 1.0 maps to the top index, 3.
    CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, 20, 1, 1.0f);
    EXPECT_TRUE(page.manager.DispatchMessage(&set));
    EXPECT_EQ(page.group->value, 3);
    EXPECT_EQ(page.MemberValues(), (std::vector<i32>{0, 0, 0, 1}));
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(RadioButton, ValueChangesFromOutsideTheGroupAreNotItsBusiness)
{
    RadioPage page;
    CCOnOffButton stranger(CCID_NONE, CCRect{0, 0, 1, 1}, 0, CCBUTTON_LATCH, 0, 0, nullptr, 0);
    // The sender is not one of the group's members, so the group leaves the message alone and
    // keeps its index.
    CCMsg change(CCMSG_VALUE_CHANGED, CCID_NONE, 1, &stranger, 1.0f);
    EXPECT_FALSE(page.group->HandleMessage(&change));
    EXPECT_EQ(page.group->value, 0);
}

TEST(RadioButton, AddingASelectedMemberSetsTheIndexAndLimitsSilently)
{
    ValueLog log;
    RecordingManager manager;
    auto* group = new CCRadioButton(21, CCRect{0, 0, 30, 10}, 6, 0, 0, &log, 0);
    manager.AddChild(group);
    group->AddSimpleButton({0, 0, 10, 10}, 0, false, 0);
    group->AddSimpleButton({10, 0, 20, 10}, 0, false, 0);
    CSimpleButton* third = group->AddSimpleButton({20, 0, 30, 10}, 0, true, 0);
    // Adding a null button changes nothing. The selected third button sets the index to 2, max and
    // range to 2 and count to 3, and it is turned into a latch; none of this is reported.
    group->AddButton(nullptr, true);
    EXPECT_EQ(group->value, 2);
    EXPECT_EQ(group->max, 2);
    EXPECT_EQ(group->range, 2);
    EXPECT_EQ(group->count, 3);
    EXPECT_EQ(third->value, 1);
    EXPECT_EQ(third->mode, CCBUTTON_LATCH);
    EXPECT_TRUE(log.changes.empty());
}

TEST(RadioButton, ResetToDefaultChangesNothing)
{
    RadioPage page;
    page.group->SetValue(2, false, false, false);
    page.group->ResetToDefault();
    EXPECT_EQ(page.group->value, 2);
}

TEST(RadioButton, TheBackgroundIsDrawnWholeAtTheGroupsCorner)
{
    CCBitmap ramp;
    MakeRamp(ramp, 8, 4);
    CCRadioButton group(22, CCRect{2, 3, 40, 20}, 2, 0, 0, nullptr, 0);
    group.background = &ramp;
    CCDrawContext ctx(48, 24);
    group.Draw(&ctx);
    // The 8 x 4 ramp is drawn once with its top left at the group's corner (2, 3), so (9, 6) shows
    // the ramp's last pixel (7, 3) and (10, 6) is left untouched.
    EXPECT_EQ(Pixel(ctx, 2, 3), (Rgb{0, 0, 77}));
    EXPECT_EQ(Pixel(ctx, 9, 6), (Rgb{7, 3, 77}));
    EXPECT_EQ(Pixel(ctx, 10, 6), (Rgb{255, 255, 255}));
    group.background = nullptr;
}

TEST(RadioButton, AnEnableMaskForTheGroupSwitchesEachMemberByItsBit)
{
    RadioPage page;
    // A mask for id 21 is not for this group, so it is not taken and every member stays enabled.
    CCMsg other = CCMsg::Integer(CCMSG_ENABLE_MASK, 0x0, 21, 1);
    EXPECT_FALSE(page.group->HandleMessage(&other));
    for (const CCOnOffButton* m : page.members)
        EXPECT_EQ(m->enabled, 1);

    // Mask 0x5 has bits 0 and 2 set, so members 0 and 2 are enabled and members 1 and 3 disabled.
    CCMsg mask = CCMsg::Integer(CCMSG_ENABLE_MASK, 0x5, 20, 1);
    EXPECT_TRUE(page.group->HandleMessage(&mask));
    std::vector<i32> enabled;
    for (const CCOnOffButton* m : page.members)
        enabled.push_back(m->enabled);
    EXPECT_EQ(enabled, (std::vector<i32>{1, 0, 1, 0}));
    // Disabling is at once, at the dimmed alpha.
    EXPECT_EQ(page.members[1]->alpha, 80);
    EXPECT_EQ(page.members[3]->alpha, 80);

    // A disabled member takes no click, so the selection stays.
    page.Send(CCMSG_MOUSE_DOWN, 15, 5);
    page.Send(CCMSG_MOUSE_UP, 15, 5);
    EXPECT_EQ(page.group->value, 0);
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(RadioButton, ADoubleClickOnAMemberResetsNothingAndActsAsAPress)
{
    RadioPage page;
    page.group->SetValue(1, false, false, false);
    // The double click is taken as a press on member 2: the member shows pressed, but the index
    // stays 1 and nothing is reported until the release.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOUBLE_CLICK, 25, 5));
    EXPECT_EQ(page.group->value, 1);
    EXPECT_EQ(page.members[2]->pressed, 1);
    EXPECT_TRUE(page.log.changes.empty());
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_UP, 25, 5));
    EXPECT_EQ(page.group->value, 2);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{2}));
}
