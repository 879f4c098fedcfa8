/*
 * Tests CCOnOffButton, CSimpleButton and CCPulseButton. Mouse and value messages go through a
 * RecordingManager, value changes are recorded by a ValueLog owner, and the test strips are filled
 * by MakeStrip so that FrameRed gives each frame's red value. ButtonPage and PulsePage own the log
 * and manager and add a heap-made button to the manager, keeping a raw pointer to it. PulsePage
 * swaps in a timer set driven by a manual clock, so pulse steps advance only when a test advances
 * the clock. Drawing tests set the button's strip back to null before their local strip is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/support/ControlFixtures.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/time/CCManualTimerBackend.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCPulseButton.h"
#include "toolkit/time/CCTimerSet.h"
#include "toolkit/controls/CSimpleButton.h"

namespace
{
// Points (12,12) and (15,15) fall inside this rectangle; (40,40) falls outside, and so does
// (20,10), because the right edge is exclusive, as the draw checks show.
constexpr CCRect kButtonRect{10, 10, 20, 20};

struct ButtonPage
{
    explicit ButtonPage(u32 mode, i32 value = 0)
    {
        button = new CCOnOffButton(5, kButtonRect, 0, mode, value, 0, &log, 0);
        manager.AddChild(button);
    }
    // Sending through the manager lets its dispatch decide which control sees the message. The
    // result is whether any control handled it.
    bool Send(u16 code, i32 x, i32 y)
    {
        CCMouseMsg m = MouseAt(code, x, y);
        return manager.DispatchMessage(&m);
    }

    ValueLog log;
    RecordingManager manager;
    CCOnOffButton* button;
};
} // namespace

// Each row lists the values the owner has seen after the press and after the release. Push reports
// 1 on press and 0 on release, wherever the release lands. The other modes report only on a
// release inside. Click returns to 0 without reporting it, and latch reports nothing when it is
// already on.
TEST(OnOffButton, EachModeTurnsPressAndReleaseIntoTheOwnersValueChanges)
{
    struct Case
    {
        const char* name;
        u32 mode;
        i32 start;
        bool releaseInside;
        std::vector<i32> afterPress;
        std::vector<i32> afterRelease;
        i32 end;
    } cases[] = {
        {"push inside", CCBUTTON_PUSH, 0, true, {1}, {1, 0}, 0},
        {"push outside", CCBUTTON_PUSH, 0, false, {1}, {1, 0}, 0},
        {"toggle off inside", CCBUTTON_TOGGLE, 0, true, {}, {1}, 1},
        {"toggle on inside", CCBUTTON_TOGGLE, 1, true, {}, {0}, 0},
        {"toggle outside", CCBUTTON_TOGGLE, 0, false, {}, {}, 0},
        {"click inside", CCBUTTON_CLICK, 0, true, {}, {1}, 0},
        {"click outside", CCBUTTON_CLICK, 0, false, {}, {}, 0},
        {"latch off inside", CCBUTTON_LATCH, 0, true, {}, {1}, 1},
        {"latch on inside", CCBUTTON_LATCH, 1, true, {}, {}, 1},
        {"latch outside", CCBUTTON_LATCH, 0, false, {}, {}, 0},
        {"click-hover inside", CCBUTTON_CLICK_HOVER, 0, true, {}, {1}, 0},
        {"click-hover outside", CCBUTTON_CLICK_HOVER, 0, false, {}, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ButtonPage page(c.mode, c.start);
        EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 12, 12));
        EXPECT_EQ(page.button->pressed, 1);
        EXPECT_EQ(page.log.Values(), c.afterPress);
        const CCPoint release = c.releaseInside ? CCPoint{15, 15} : CCPoint{40, 40};
        EXPECT_TRUE(page.Send(CCMSG_MOUSE_UP, release.x, release.y));
        EXPECT_EQ(page.button->pressed, 0);
        EXPECT_EQ(page.log.Values(), c.afterRelease);
        EXPECT_EQ(page.button->value, c.end);
        for (const auto& change : page.log.changes)
            EXPECT_EQ(change.id, 5u);
    }
}

TEST(OnOffButton, AReleaseWithoutAPressAndAPressOutsideAreNotHandled)
{
    ButtonPage page(CCBUTTON_TOGGLE);
    // A release with no press before it is unhandled. After a press outside, the next release is
    // unhandled too, because the button took no press.
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_UP, 12, 12));
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_DOWN, 40, 40));
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_UP, 12, 12));
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(OnOffButton, ADisabledButtonTakesNoPress)
{
    ButtonPage page(CCBUTTON_PUSH);
    page.button->SetEnabled(false, 255);
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_DOWN, 12, 12));
    EXPECT_TRUE(page.log.changes.empty());
}

// Toggle with three frames shows 0 when on, 1 when off, and 2 while pressed; with two frames a
// press stays on the off frame 1. Click-hover shows 1 at rest, 0 under the pointer, and 2 when
// pressed.
TEST(OnOffButton, FrameFollowsModePressValueAndHover)
{
    struct Case
    {
        u32 mode;
        u16 frames;
        u8 pressed;
        i32 value;
        u8 mouseOver;
        u32 frame;
    } cases[] = {
        {CCBUTTON_CLICK, 2, 0, 0, 0, 0},       {CCBUTTON_CLICK, 2, 1, 0, 0, 1},
        {CCBUTTON_PUSH, 1, 0, 0, 0, 0},        {CCBUTTON_TOGGLE, 3, 0, 1, 0, 0},
        {CCBUTTON_TOGGLE, 3, 0, 0, 0, 1},      {CCBUTTON_TOGGLE, 3, 1, 0, 0, 2},
        {CCBUTTON_TOGGLE, 2, 1, 0, 0, 1},      {CCBUTTON_TOGGLE, 2, 0, 0, 0, 1},
        {CCBUTTON_CLICK_HOVER, 3, 0, 0, 0, 1}, {CCBUTTON_CLICK_HOVER, 3, 0, 0, 1, 0},
        {CCBUTTON_CLICK_HOVER, 3, 1, 0, 1, 2}, {CCBUTTON_LATCH, 3, 0, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frames " << c.frames << " pressed " << int(c.pressed)
                                        << " value " << c.value << " over " << int(c.mouseOver));
        CCImageStrip strip;
        MakeStrip(strip, c.frames, 10, 10);
        CCOnOffButton button(5, kButtonRect, 0, c.mode, c.value, 0, nullptr, 0);
        button.strip = &strip;
        button.pressed = c.pressed;
        button.mouseOver = c.mouseOver;
        EXPECT_EQ(button.CurrentFrame(), c.frame);

        // The button draws only inside kButtonRect, so (20,10) keeps the context's white.
        CCDrawContext ctx(32, 32);
        button.Draw(&ctx);
        EXPECT_EQ(Pixel(ctx, 10, 10), (Rgb{FrameRed(c.frame), 0, 9}));
        EXPECT_EQ(Pixel(ctx, 19, 19), (Rgb{FrameRed(c.frame), 9, 9}));
        EXPECT_EQ(Pixel(ctx, 20, 10), (Rgb{255, 255, 255}));
        button.strip = nullptr;
    }
}

TEST(OnOffButton, ClickHoverShowsTheHoverFrameAsThePointerMovesInAndOut)
{
    CCImageStrip strip;
    MakeStrip(strip, 3, 10, 10);
    ButtonPage page(CCBUTTON_CLICK_HOVER);
    page.button->strip = &strip;
    CCDrawContext ctx(32, 32);

    // The click-hover frame follows the pointer through the manager: 1 before any move, and 0
    // after a move inside, although the move is not reported as handled. It shows 2 while pressed,
    // then 1 again after a release and a move out.
    page.button->Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12).r, FrameRed(1));
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_MOVE, 12, 12));
    EXPECT_EQ(page.button->mouseOver, 1);
    page.button->Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12).r, FrameRed(0));
    page.Send(CCMSG_MOUSE_DOWN, 12, 12);
    page.button->Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12).r, FrameRed(2));
    page.Send(CCMSG_MOUSE_UP, 12, 12);
    page.Send(CCMSG_MOUSE_MOVE, 40, 40);
    page.button->Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12).r, FrameRed(1));
    page.button->strip = nullptr;
}

TEST(OnOffButton, WithoutHoverTintOrClickHoverModeMovesLeaveMouseOverAlone)
{
    // In toggle mode, a move sets mouseOver only once a hover tint has a non-zero channel.
    ButtonPage page(CCBUTTON_TOGGLE);
    page.Send(CCMSG_MOUSE_MOVE, 12, 12);
    EXPECT_EQ(page.button->mouseOver, 0);
    page.button->hoverTint[1] = 40;
    page.Send(CCMSG_MOUSE_MOVE, 12, 12);
    EXPECT_EQ(page.button->mouseOver, 1);
}

TEST(OnOffButton, HoverTintColoursTheFrameOnlyWhilePressedOrHoveredAndIsPutBack)
{
    CCImageStrip strip;
    MakeStrip(strip, 3, 10, 10);
    CCOnOffButton button(5, kButtonRect, 0, CCBUTTON_TOGGLE, 0, 0, nullptr, 0);
    button.strip = &strip;
    button.hoverTint[0] = 0;
    button.hoverTint[1] = 200;
    button.hoverTint[2] = 0;
    CCDrawContext ctx(32, 32);
    const u8 outer[3] = {1, 2, 3};
    ctx.SetTint(outer);

    // Neither hovered nor pressed, the pixel is the frame's plain colour. Once hovered the tint
    // changes it. After Draw, the context's outer tint {1,2,3} is back.
    button.Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12), (Rgb{FrameRed(1), 2, 9}));
    button.mouseOver = 1;
    button.Draw(&ctx);
    EXPECT_NE(Pixel(ctx, 12, 12), (Rgb{FrameRed(1), 2, 9}));
    EXPECT_EQ(ctx.GetTint()[0], 1);
    EXPECT_EQ(ctx.GetTint()[1], 2);
    EXPECT_EQ(ctx.GetTint()[2], 3);
    button.strip = nullptr;
}

TEST(OnOffButton, DisablingClearsMouseOver)
{
    ButtonPage page(CCBUTTON_CLICK_HOVER);
    page.Send(CCMSG_MOUSE_MOVE, 12, 12);
    ASSERT_EQ(page.button->mouseOver, 1);
    page.button->SetEnabled(false, 255);
    EXPECT_EQ(page.button->mouseOver, 0);
}

TEST(OnOffButton, APushedValueIsTakenWithoutAMessage)
{
    ButtonPage page(CCBUTTON_TOGGLE);
    // A value pushed by CCMSG_SET_VALUE is taken and handled, but nothing is reported to the
    // owner, so it does not echo back.
    CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 1, 1.0f);
    EXPECT_TRUE(page.manager.DispatchMessage(&set));
    EXPECT_EQ(page.button->value, 1);
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(SimpleButton, DrawsOffAndOnFramesAndNeverThePress)
{
    CCImageStrip strip;
    MakeStrip(strip, 3, 10, 10);
    CSimpleButton button(5, kButtonRect, 0, CCBUTTON_TOGGLE, 0, 0, nullptr, 0);
    button.strip = &strip;
    CCDrawContext ctx(32, 32);
    // CSimpleButton ignores the press: pressed 1 still draws frame 0 while off, and frame 1 when
    // on, even though the strip has a third frame.
    button.pressed = 1;
    button.Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12).r, FrameRed(0));
    button.value = 1;
    button.Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 12, 12).r, FrameRed(1));
    button.strip = nullptr;
}

namespace
{
struct PulsePage
{
    PulsePage()
    {
        // The old timer set is deleted before the manual-clock one replaces it, so only the new
        // set remains with the manager.
        delete manager.timerSet;
        manager.timerSet = new CCTimerSet(&manager, clock);
        button = new CCPulseButton(7, kButtonRect, 0, CCBUTTON_LATCH, 0, 0, &log, 0);
        // Only timer messages with this id belong to the button; other ids are passed on.
        button->timerId = CCTIMER_CONFIG_PULSE;
        manager.AddChild(button);
    }
    // Each iteration advances one pulse step, so element i is the level after i+1 steps.
    std::vector<u8> Tick(int n)
    {
        std::vector<u8> levels;
        for (int i = 0; i < n; ++i)
        {
            clock.Advance(CCPulseButton::kStepMs);
            levels.push_back(button->level);
        }
        return levels;
    }

    CCManualTimerBackend clock;
    ValueLog log;
    RecordingManager manager;
    CCPulseButton* button;
};
} // namespace

TEST(PulseButton, WithoutBounceTheLevelRisesInThirteenStepsAndStops)
{
    PulsePage page;
    page.button->SetValue(1, true, true, false);
    EXPECT_EQ(page.button->pulsing, 1);
    EXPECT_EQ(page.clock.Count(), 1u);
    // Without bounce the level climbs by 20 a step. At the thirteenth step it is capped at 255 (12
    // × 20 = 240, then 255), pulsing ends and the timer is removed, so Count falls from 1 to 0.
    // Switching off drops the level to 0 at once.
    const std::vector<u8> expected{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255};
    EXPECT_EQ(page.Tick(13), expected);
    EXPECT_EQ(page.button->pulsing, 0);
    EXPECT_EQ(page.clock.Count(), 0u);
    EXPECT_EQ(page.Tick(2), (std::vector<u8>{255, 255}));

    page.button->SetValue(0, true, true, false);
    EXPECT_EQ(page.button->level, 0);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1, 0}));
}

TEST(PulseButton, WithBounceTheLevelRisesFallsAndRisesAgain)
{
    PulsePage page;
    page.button->bounce = 1;
    page.button->SetValue(1, true, true, false);
    const std::vector<u8> levels = page.Tick(21);
    const std::vector<u8> start(levels.begin(), levels.begin() + 6);
    // With bounce the level rises by 64 to 255 in four steps, with 192 + 64 capped at 255, then
    // falls by 16 a step. That gives 255 − 16 × 15 = 15 at index 18 and 0 at index 19, after which
    // it starts again at 64 with phase 0.
    EXPECT_EQ(start, (std::vector<u8>{64, 128, 192, 255, 239, 223}));
    EXPECT_EQ(levels[18], 15);
    EXPECT_EQ(levels[19], 0);
    EXPECT_EQ(levels[20], 64);
    EXPECT_EQ(page.button->phase, 0u);
    EXPECT_EQ(page.button->pulsing, 1);
}

TEST(PulseButton, TheSameValueAgainDoesNotRestartThePulse)
{
    PulsePage page;
    page.button->SetValue(1, true, true, false);
    page.Tick(3);
    // Setting the value it already holds leaves the pulse where it was: 60 after three steps, then
    // 80 on the next step.
    page.button->SetValue(1, true, true, false);
    EXPECT_EQ(page.button->level, 60);
    EXPECT_EQ(page.Tick(1), (std::vector<u8>{80}));
}

TEST(PulseButton, WhileDisabledItsPulseStandsStillWithoutATimerAndGoesOnOnceEnabled)
{
    PulsePage page;
    page.button->bounce = 1;
    page.button->SetValue(1, true, true, false);
    EXPECT_EQ(page.Tick(2), (std::vector<u8>{64, 128}));
    // Disabling removes the timer and freezes the level at 128. Enabling adds the timer back, and
    // the pulse goes on to 192 and 255, then falls to 239.
    page.button->SetEnabled(false, 0);
    EXPECT_EQ(page.clock.Count(), 0u);
    EXPECT_EQ(page.Tick(3), (std::vector<u8>{128, 128, 128}));
    page.button->SetEnabled(true, 0);
    EXPECT_EQ(page.clock.Count(), 1u);
    EXPECT_EQ(page.Tick(3), (std::vector<u8>{192, 255, 239}));
}

TEST(PulseButton, APulseSwitchedOnWhileDisabledStartsOnceEnabled)
{
    PulsePage page;
    page.button->SetEnabled(false, 0);
    // Switched on while disabled, pulsing is set but no timer runs, so the level stays 0 until the
    // button is enabled and then rises to 20 and 40.
    page.button->SetValue(1, true, true, false);
    EXPECT_EQ(page.button->pulsing, 1);
    EXPECT_EQ(page.clock.Count(), 0u);
    EXPECT_EQ(page.Tick(2), (std::vector<u8>{0, 0}));
    page.button->SetEnabled(true, 0);
    EXPECT_EQ(page.Tick(2), (std::vector<u8>{20, 40}));
}

TEST(PulseButton, OtherTimersGoOnToOtherObjects)
{
    PulsePage page;
    CCMsg other(CCMSG_TIMER, CCTIMER_CONFIG_PULSE + 1);
    EXPECT_FALSE(page.button->HandleMessage(&other));
    CCMsg own(CCMSG_TIMER, CCTIMER_CONFIG_PULSE);
    EXPECT_TRUE(page.button->HandleMessage(&own));
}

TEST(PulseButton, WithoutATimerSetItStillSwitchesAndItsLevelStaysZero)
{
    PulsePage page;
    delete page.manager.timerSet;
    page.manager.timerSet = nullptr;
    // With no timer set the value still switches on, but nothing ever advances the level from 0.
    page.button->SetValue(1, true, true, false);
    EXPECT_EQ(page.button->pulsing, 1);
    EXPECT_EQ(page.button->level, 0);
}

TEST(PulseButton, DrawsTheDimmedBaseAndTheOnFrameAtItsLevel)
{
    CCImageStrip strip;
    MakeStrip(strip, 2, 10, 10);
    CCPulseButton button(7, kButtonRect, 0, CCBUTTON_LATCH, 0, 0, nullptr, 0);
    button.strip = &strip;

    CCDrawContext off(32, 32);
    // When off, the base frame is drawn with a red between frame 0's red and 255. When on at level
    // 0 it looks the same as off. At level 255 the on frame shows within 2 of its red, and the
    // context alpha is back to 255.
    button.Draw(&off);
    const Rgb dimmed = Pixel(off, 12, 12);
    EXPECT_LT(dimmed.r, 255);
    EXPECT_GT(dimmed.r, FrameRed(0));

    button.value = 1;
    button.level = 0;
    CCDrawContext rising(32, 32);
    button.Draw(&rising);
    EXPECT_EQ(Pixel(rising, 12, 12), dimmed);

    button.level = 255;
    CCDrawContext full(32, 32);
    button.Draw(&full);
    EXPECT_NEAR(Pixel(full, 12, 12).r, FrameRed(1), 2);
    EXPECT_EQ(full.GetAlpha(), 255);
    button.strip = nullptr;
}

TEST(PulseButton, LatchModeSetsOnReleaseInsideAndPushModeFollowsThePress)
{
    PulsePage page;
    CCMouseMsg down = MouseAt(CCMSG_MOUSE_DOWN, 12, 12);
    CCMouseMsg upInside = MouseAt(CCMSG_MOUSE_UP, 12, 12);
    // In latch mode the press reports nothing and a release inside reports 1. Switched to push, a
    // press and a release outside leave the log ending in 0.
    EXPECT_TRUE(page.manager.DispatchMessage(&down));
    EXPECT_TRUE(page.log.changes.empty());
    EXPECT_TRUE(page.manager.DispatchMessage(&upInside));
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1}));

    page.button->mode = CCBUTTON_PUSH;
    CCMouseMsg upOutside = MouseAt(CCMSG_MOUSE_UP, 40, 40);
    page.manager.DispatchMessage(&down);
    page.manager.DispatchMessage(&upOutside);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1, 0}));
}
