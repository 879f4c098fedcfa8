#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPulseButton.h"
#include "toolkit/controls/CCRadioButton.h"

namespace
{
class EditorRepaintTest : public EditorFixture
{
protected:
    // The areas asked for from here on.
    void ForgetRepaints()
    {
        std::lock_guard<std::mutex> lock(repaintedLock);
        repainted.clear();
    }

    std::vector<CCRect> Repainted()
    {
        std::lock_guard<std::mutex> lock(repaintedLock);
        return repainted;
    }

    // Fades run on their own thread in real time: the state they lead to is set at
    // once. The active configuration's lamp lights within a second.
    void Settle()
    {
        editor->StopFades();
        Advance(1000);
    }

    // The connection check runs at the first poll 1,001 ms after the last one.
    static constexpr u64 kNextCheckMs = 1250;

    CCPulseButton& ConfigLamp(u32 config)
    {
        auto* group = dynamic_cast<CCRadioButton*>(editor->FindChild(PARAM_ACTIVE_CONFIG, true));
        EXPECT_NE(group, nullptr);
        auto* lamp = dynamic_cast<CCPulseButton*>(group->buttons.at(config));
        EXPECT_NE(lamp, nullptr);
        return *lamp;
    }
};
}

TEST_F(EditorRepaintTest, TheConnectionCheckAsksForNoRepaintWhileNoDeviceIsThere)
{
    OpenEditor();
    Advance(kFirstCheckMs);
    Settle();
    ForgetRepaints();
    Advance(5 * kNextCheckMs);
    EXPECT_TRUE(Repainted().empty()) << Repainted().size() << " repaints, the first of "
                                     << Repainted().front().Width() << " x " << Repainted().front().Height();
}

TEST_F(EditorRepaintTest, TheConnectionCheckAndThePollAskForNoRepaintWhileTheDeviceShowsNothingNew)
{
    Plug("RQ5-0001");
    OpenConnected();
    Settle();
    ForgetRepaints();
    Advance(5 * kNextCheckMs);
    EXPECT_TRUE(Repainted().empty()) << Repainted().size() << " repaints, the first of "
                                     << Repainted().front().Width() << " x " << Repainted().front().Height();
}

TEST_F(EditorRepaintTest, ADeviceThatGoesAwayOrComesBackRepaintsTheWholePage)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    Settle();
    const CCRect page{0, 0, 640, 480};

    ForgetRepaints();
    device->Unplug();
    Advance(kNextCheckMs);
    ASSERT_FALSE(Process().connected);
    std::vector<CCRect> areas = Repainted();
    EXPECT_NE(std::find(areas.begin(), areas.end(), page), areas.end());

    ForgetRepaints();
    device->PlugIn();
    Advance(kNextCheckMs);
    ASSERT_TRUE(Process().connected);
    areas = Repainted();
    EXPECT_NE(std::find(areas.begin(), areas.end(), page), areas.end());
}

TEST_F(EditorRepaintTest, ARenamedDeviceRepaintsItsMenuAtTheNextCheck)
{
    auto device = Plug("RQ5-0001", "First name");
    OpenConnected();
    Settle();
    ForgetRepaints();
    const char renamed[16] = "Second name";
    std::copy(renamed, renamed + 16, device->Settings().name.begin());
    Advance(kNextCheckMs);
    const std::vector<CCRect> areas = Repainted();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], Page().deviceMenu->rect);
}

// Configurations B and D pulse without end.
class EditorPulseRepaintTest : public EditorRepaintTest, public ::testing::WithParamInterface<u8>
{
};

TEST_P(EditorPulseRepaintTest, EachPulseStepOfTheActiveConfigurationsLampRepaintsThatLampAlone)
{
    const u8 config = GetParam();
    Plug("RQ5-0001")->Settings().activeConfig = config;
    OpenConnected();
    Settle();
    ASSERT_TRUE(ConfigLamp(config).pulsing);
    const CCRect lamp = ConfigLamp(config).rect;
    ForgetRepaints();
    Advance(200);
    const std::vector<CCRect> areas = Repainted();
    EXPECT_EQ(areas.size(), 200u / CCPulseButton::kStepMs);
    for (const CCRect& area : areas)
        EXPECT_EQ(area, lamp) << area.left << "," << area.top << " " << area.Width() << " x " << area.Height();
}

INSTANTIATE_TEST_SUITE_P(ConfigurationsBAndD, EditorPulseRepaintTest, ::testing::Values(u8{1}, u8{3}));
