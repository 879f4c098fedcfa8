#include <gtest/gtest.h>

#include <vector>

#include "editor/app/HostMouseInput.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/core/CCPageManager.h"

namespace
{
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
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::move, false)), CCMSG_MOUSE_MOVE);
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::drag, true)), CCMSG_MOUSE_MOVE);
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::drag, false)), CCMSG_MOUSE_MOVE);
    EXPECT_EQ(HostMouseInput::CodeFor(Event(Kind::wheel, true)), CCMSG_MOUSE_WHEEL);
}

TEST(HostMouseInput, DragOffsetsRoundHalvesToTheEvenNeighbour)
{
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

TEST(HostMouseInput, WheelIdsAreTheVerticalDeltaTimesMinus256Truncated)
{
    HostMouseEvent e = Event(Kind::wheel, false);
    e.wheelDeltaY = 0.25f;
    EXPECT_EQ(static_cast<i32>(HostMouseInput::MessageFor(e).id), -64);
    e.wheelDeltaY = -0.1f;
    EXPECT_EQ(static_cast<i32>(HostMouseInput::MessageFor(e).id), 25);
    e.wheelDeltaY = 0.001f;
    EXPECT_EQ(static_cast<i32>(HostMouseInput::MessageFor(e).id), 0);
}

TEST(HostMouseInput, DuringAModalWaitOnlyTheReleaseOfAnEarlierPressGetsThrough)
{
    RecordingManager manager;
    HostMouseInput input(manager);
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
