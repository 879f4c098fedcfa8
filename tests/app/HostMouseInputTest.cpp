/*
 * Tests how HostMouseInput turns host mouse events into toolkit messages. CodeFor picks a message
 * code from the event's kind, button and click count. MessageFor fills a CCMouseMsg with points,
 * rounded drag offsets and a wheel id. Deliver sends the message through a CCPageManager.
 * RecordingManager only captures the codes that reach DispatchMessage, while DispatchingManager
 * lets real controls handle wheels. While a CCModalScope is open, only the release of a press made
 * before it gets through.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "editor/app/HostMouseInput.h"
#include "toolkit/controls/CCHorizontalSlider.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/core/CCPageManager.h"

namespace
{
// Stands in for the page: each dispatched message only has its code appended, and false is
// returned for every one. FlushRect draws nothing.
class RecordingManager : public CCPageManager
{
public:
    RecordingManager() : CCPageManager(CCRect{0, 0, 640, 480}) {}
    ~RecordingManager() override { StopFades(); }
    void FlushRect(const CCRect&) override {}
    bool DispatchMessage(CCMsg* msg) override
    {
        codes.push_back(msg->code);
        return false;
    }
    std::vector<u16> codes;
};

// Builds an event of the given kind. Here left says whether the left button is involved and clicks
// is the host's click count; every other field keeps its default.
HostMouseEvent Event(HostMouseEvent::Kind kind, bool left, int clicks = 1)
{
    HostMouseEvent e;
    e.kind = kind;
    e.left = left;
    e.clicks = clicks;
    return e;
}

using Kind = HostMouseEvent::Kind;
} // namespace

TEST(HostMouseInput, TheSecondPressInARowIsTheDoubleClickAndItsReleaseAnOrdinaryRelease)
{
    RecordingManager manager;
    HostMouseInput input(manager);
    // A left press with a count of 1 is a plain down and a count of 2 a double click, but each
    // release is a plain up. The other button follows the same rule with the _OTHER codes, and a
    // count of 3 still counts as a double click.
    input.Deliver(Event(Kind::down, true, 1));
    input.Deliver(Event(Kind::up, true, 1));
    input.Deliver(Event(Kind::down, true, 2));
    input.Deliver(Event(Kind::up, true, 2));
    input.Deliver(Event(Kind::down, false, 1));
    input.Deliver(Event(Kind::up, false, 1));
    input.Deliver(Event(Kind::down, false, 3));
    input.Deliver(Event(Kind::up, false, 3));
    EXPECT_EQ(manager.codes, (std::vector<u16>{CCMSG_MOUSE_DOWN, CCMSG_MOUSE_UP, CCMSG_MOUSE_DOUBLE_CLICK,
                                               CCMSG_MOUSE_UP, CCMSG_MOUSE_DOWN_OTHER, CCMSG_MOUSE_UP_OTHER,
                                               CCMSG_MOUSE_DOUBLE_CLICK_OTHER, CCMSG_MOUSE_UP_OTHER}));
}

TEST(HostMouseInput, MovesDragsAndWheelsKeepTheirCodesWhateverTheButton)
{
    // CodeFor and MessageFor are static, so these cases need no manager.
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::move, false)), CCMSG_MOUSE_MOVE);
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::drag, true)), CCMSG_MOUSE_MOVE);
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::drag, false)), CCMSG_MOUSE_MOVE);
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::wheel, true)), CCMSG_MOUSE_WHEEL);
}

TEST(HostMouseInput, DragOffsetsRoundHalvesToTheEvenNeighbour)
{
    // Offsets are position minus the down point. The expected values show halves going to the even
    // neighbour: 2.5 gives 2, -1.5 gives -2, 3.5 gives 4 and -0.5 gives 0.
    HostMouseEvent e = Event(Kind::drag, true);
    e.downX = 100.0;
    e.downY = 50.0;
    e.positionX = 102.5;
    e.positionY = 48.5;
    CCMouseMsg m = HostMouseInput::MessageFor(e);
    EXPECT_EQ(m.dx, 2);
    EXPECT_EQ(m.dy, -2);
    e.positionX = 103.5;
    e.positionY = 49.5;
    m = HostMouseInput::MessageFor(e);
    EXPECT_EQ(m.dx, 4);
    EXPECT_EQ(m.dy, 0);
}

TEST(HostMouseInput, TheMessageCarriesPointsAndModifiersAndNothingElse)
{
    // The message's x and y come from the integer fields, not from positionX and positionY.
    // Because the down point equals the position, both offsets are zero.
    HostMouseEvent e = Event(Kind::move, false);
    e.x = 17;
    e.y = 23;
    e.positionX = e.downX = 17.25;
    e.positionY = e.downY = 23.75;
    e.screenX = 217;
    e.screenY = 323;
    e.shift = true;
    const CCMouseMsg m = HostMouseInput::MessageFor(e);
    EXPECT_EQ(m.code, CCMSG_MOUSE_MOVE);
    EXPECT_EQ(m.id, 0u);
    EXPECT_EQ(m.x, 17);
    EXPECT_EQ(m.y, 23);
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.dy, 0);
    EXPECT_EQ(m.screenX, 217);
    EXPECT_EQ(m.screenY, 323);
    EXPECT_EQ(m.shift, 1);
    EXPECT_EQ(m.ctrl, 0);
    EXPECT_EQ(m.source, nullptr);
    EXPECT_EQ(m.text, nullptr);
}

TEST(HostMouseInput, AWheelTurnedAwayFromTheUserGivesAPositiveIdWhicheverWayTheDesktopScrolls)
{
    // X11 reports one notch of a classic wheel as 50/256; a desktop with natural
    // scrolling reverses the sign of what it reports and says so.
    constexpr double kNotch = 50.0 / 256.0;
    const struct
    {
        double deltaY;
        bool reversed;
        i32 id;
    } cases[] = {
        {kNotch, false, 50},  {-kNotch, false, -50}, {0.25, false, 64}, {-0.1, false, -25}, {0.001, false, 0},
        {-kNotch, true, 50},  {kNotch, true, -50},   {0.25, true, -64}, {-0.1, true, 25},   {0.001, true, 0},
        {-0.001, true, 0},    {0.0, false, 0},
    };
    for (const auto& c : cases)
    {
        HostMouseEvent e = Event(Kind::wheel, false);
        e.wheelDeltaY = c.deltaY;
        e.wheelReversed = c.reversed;
        // The expected ids equal deltaY times 256 with the fraction dropped toward zero, and
        // negated when reversed. For example, -0.1 gives -25.6, so -25, or 25 reversed; 0.001
        // gives 0.256, so 0.
        EXPECT_EQ(static_cast<i32>(HostMouseInput::MessageFor(e).id), c.id)
            << "delta " << c.deltaY << (c.reversed ? " reversed" : "");
    }
}

namespace
{
// Keeps the base DispatchMessage, so wheel messages reach the child controls.
class DispatchingManager : public CCPageManager
{
public:
    DispatchingManager() : CCPageManager(CCRect{0, 0, 640, 480}) {}
    ~DispatchingManager() override { StopFades(); }
    void FlushRect(const CCRect&) override {}
};
} // namespace

TEST(HostMouseInput, AWheelTurnedAwayRaisesKnobsAndSlidersAndMovesMenusToThePreviousItem)
{
    DispatchingManager manager;
    auto* knob = new CCPotControl(1, {0, 0, 32, 32}, 0, 127, 0, 60, 0, nullptr, 0, 0);
    auto* slider = new CCHorizontalSlider(2, {100, 0, 300, 20}, {24, 0}, 0, 0, 0, 9, 4, nullptr, 0);
    auto* menu = new CCMenuSelector(3, {400, 0, 480, 20}, 0, 0, 0, nullptr, 0);
    const char* items[] = {"one", "two", "three"};
    for (CControl* c : std::initializer_list<CControl*>{knob, slider, menu})
        manager.AddChild(c);
    // The menu starts on item 1, so a step to the previous item lands on 0 and stays in range.
    menu->SetItems(items, 3);
    menu->SetValue(1, false, false, false);
    HostMouseInput input(manager);

    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "natural scrolling" : "classic scrolling");
        const i32 knobBefore = knob->value;
        const i32 sliderBefore = slider->value;
        const i32 menuBefore = menu->value;
        HostMouseEvent away = Event(Kind::wheel, false);
        // Turning away is reported as positive deltaY on a classic desktop and as negative with
        // wheelReversed set on a natural one. Both must raise the knob and the slider by 1 and
        // move the menu back by 1.
        away.wheelDeltaY = reversed ? -50.0 / 256.0 : 50.0 / 256.0;
        away.wheelReversed = reversed;
        // Each point lies inside one control's rect: the knob, the slider, then the menu.
        for (const CCPoint& p : {CCPoint{16, 16}, CCPoint{200, 10}, CCPoint{440, 10}})
        {
            away.x = p.x;
            away.y = p.y;
            input.Deliver(away);
        }
        EXPECT_EQ(knob->value, knobBefore + 1);
        EXPECT_EQ(slider->value, sliderBefore + 1);
        EXPECT_EQ(menu->value, menuBefore - 1);

        // A copy with only the sign of deltaY flipped, so delivering it must undo the turn away
        // exactly.
        HostMouseEvent towards = away;
        towards.wheelDeltaY = -away.wheelDeltaY;
        for (const CCPoint& p : {CCPoint{16, 16}, CCPoint{200, 10}, CCPoint{440, 10}})
        {
            towards.x = p.x;
            towards.y = p.y;
            input.Deliver(towards);
        }
        EXPECT_EQ(knob->value, knobBefore);
        EXPECT_EQ(slider->value, sliderBefore);
        EXPECT_EQ(menu->value, menuBefore);
    }
}

TEST(HostMouseInput, DuringAModalWaitOnlyTheReleaseOfAnEarlierPressGetsThrough)
{
    RecordingManager manager;
    HostMouseInput input(manager);
    // This press comes before the modal scope, so its MOUSE_DOWN is recorded. Inside the scope,
    // the drag, the other button's press and release, and the new double click are all dropped.
    input.Deliver(Event(Kind::down, true));
    {
        CCModalScope modal;
        input.Deliver(Event(Kind::drag, true));
        input.Deliver(Event(Kind::down, false));
        input.Deliver(Event(Kind::up, false));
        input.Deliver(Event(Kind::up, true));
        input.Deliver(Event(Kind::down, true, 2));
    }
    EXPECT_EQ(manager.codes, (std::vector<u16>{CCMSG_MOUSE_DOWN, CCMSG_MOUSE_UP}));
}
