#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/editor/support/EditorFixture.h"
#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/time/CCTimerSet.h"

namespace
{
// A page manager that notes each timer message with the clock reading it came at.
class TimerLog : public CCPageManager
{
public:
    TimerLog() : CCPageManager(CCRect{0, 0, 640, 480}) {}
    void FlushRect(const CCRect&) override {}
    bool OnMessage(CCMsg* msg) override
    {
        if (msg != nullptr && msg->code == CCMSG_TIMER)
            fired.emplace_back(msg->id, CCNowMs());
        return CCPageManager::OnMessage(msg);
    }
    std::vector<std::pair<u32, u32>> fired;
};

using EditorFixtureTest = EditorFixture;
}

TEST_F(EditorFixtureTest, TimersFireAtTheClockReadingTheyWereDueAt)
{
    TimerLog manager;
    manager.timerSet->StartRepeating(4099, 250);
    manager.timerSet->StartOneShot(272, 3000);
    Advance(1000);
    EXPECT_EQ(manager.fired, (std::vector<std::pair<u32, u32>>{{4099, 250}, {4099, 500}, {4099, 750}, {4099, 1000}}));
    manager.fired.clear();
    Advance(2000);
    ASSERT_EQ(manager.fired.size(), 9u);
    EXPECT_EQ(manager.fired.back(), (std::pair<u32, u32>{4099, 3000}));
    EXPECT_EQ(manager.fired[manager.fired.size() - 2], (std::pair<u32, u32>{272, 3000}));
}

TEST_F(EditorFixtureTest, TheClockCanBePutJustBeforeItsWrap)
{
    clockOffset = 0xFFFFFF00u;
    EXPECT_EQ(CCNowMs(), 0xFFFFFF00u);
    Advance(0x200);
    EXPECT_EQ(CCNowMs(), 0x100u);
}

TEST_F(EditorFixtureTest, AProtocolBreakOfAnEmulatedDeviceFailsTheTest)
{
    auto device = Plug("RQ5-0001");
    const u8 report[HID_REPORT_SIZE] = {}; // a command without the request signature
    device->OnOutputReport(report);
    EXPECT_NONFATAL_FAILURE(ExpectNoProtocolViolations(), "RQ5-0001");
    device->ClearLog();
}
