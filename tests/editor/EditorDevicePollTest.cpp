/*
 * Checks what the periodic poll reads from the connected device and where the results go: the
 * parameter table, the page's controls, the marker on the configuration tabs and the three status
 * indicators. Each test changes an emulator setting and advances the clock 250 ms so one poll
 * runs. It then compares the request log, the process fields or the page state. Marked reduces the
 * configuration tabs to whether each one carries the marker overlay.
 */
#include <gtest/gtest.h>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCIndicator.h"
#include "toolkit/controls/CSimpleButton.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
using EditorDevicePollTest = EditorFixture;

constexpr u32 kMarkerImage = 172;

// Returns one flag per configuration tab, in tab order, telling whether that tab has an overlay;
// any overlay present must be the cached image kMarkerImage.
std::vector<bool> Marked(const CBackPage& page)
{
    std::vector<bool> marked;
    CCBitmap* marker = CCGetBitmapCache()->Find(kMarkerImage);
    for (const CSimpleButton* tab : page.configTabs)
    {
        EXPECT_TRUE(tab->overlayBitmap == nullptr || tab->overlayBitmap == marker);
        marked.push_back(tab->overlayBitmap != nullptr);
    }
    return marked;
}
}

TEST_F(EditorDevicePollTest, EachPollMakesItsFiveReadsWithTheActiveConfiguration)
{
    auto device = Plug("RQ5-0001");
    device->Settings().activeConfig = 3;
    OpenConnected();
    device->ClearLog();
    Advance(250);
    // PollReads(3) is the five-request sequence of a poll made with active configuration 3.
    EXPECT_EQ(Keys(device->Requests()), PollReads(3));

    // A change of the active configuration on the device is used by the same poll.
    device->Settings().activeConfig = 1;
    device->ClearLog();
    Advance(250);
    EXPECT_EQ(Keys(device->Requests()), PollReads(1));
    EXPECT_EQ(Writes(*device), 0u);
}

TEST_F(EditorDevicePollTest, ThePollBringsVolumeLatencyAndActiveConfigurationToTheirControls)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    device->Settings().globalVolume = 6;
    device->Settings().latencyTest = 1;
    device->Settings().activeConfig = 2;
    Advance(250);
    PARAMETER_TABLE* table = Process().GetParameterTable();
    EXPECT_EQ(table->GetInt(PARAM_GLOBAL_VOLUME), 6);
    EXPECT_EQ(table->GetByte(PARAM_LATENCY_TEST), 1);
    EXPECT_EQ(table->GetByte(PARAM_ACTIVE_CONFIG), 2);
    auto* active = dynamic_cast<CControl*>(editor->FindChild(PARAM_ACTIVE_CONFIG, true));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->value, 2);
    EXPECT_EQ(Writes(*device), 0u) << "values read are not written back";
}

TEST_F(EditorDevicePollTest, TheMarkerFollowsTheChoiceOfTheActiveConfiguration)
{
    auto device = Plug("RQ5-0001");
    device->Settings().activeConfig = 1;
    OpenConnected();
    struct Case
    {
        u8 choice;
        std::vector<bool> marked;
    };
    // The choice is read from row 1, the active configuration. The repeated 2 checks that an
    // unchanged choice keeps its mark. 4 and 255 lie past the four tabs, so no tab is marked while
    // markedConfig still holds the raw value.
    const Case cases[] = {
        {2, {false, false, true, false}}, {2, {false, false, true, false}}, {0, {true, false, false, false}},
        {3, {false, false, false, true}}, {4, {false, false, false, false}}, {255, {false, false, false, false}},
        {1, {false, true, false, false}},
    };
    for (const Case& c : cases)
    {
        device->Settings().config[1][HID_CFG_CHOICE] = c.choice;
        Advance(250);
        EXPECT_EQ(Process().markedConfig, c.choice);
        EXPECT_EQ(Page().shownMarkedConfig, c.choice);
        EXPECT_EQ(Marked(Page()), c.marked) << int(c.choice);
    }
}

TEST_F(EditorDevicePollTest, TheStatusIndicatorsShowBitsTwoFourAndFive)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    struct Case
    {
        u32 status;
        i32 leds[3];
    };
    // Bits 2, 4 and 5 (0x04, 0x10, 0x20) drive the three indicators in order; 0x0B and 0xFFFFFFCB
    // have all three clear, which shows that the other bits are ignored.
    const Case cases[] = {
        {0x34, {1, 1, 1}}, {0x04, {1, 0, 0}}, {0x10, {0, 1, 0}}, {0x20, {0, 0, 1}},
        {0x0B, {0, 0, 0}}, {0xFFFFFFCB, {0, 0, 0}}, {0xFFFFFFFF, {1, 1, 1}}, {0, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        device->SetStatusWord(c.status);
        Advance(250);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Page().statusLeds[i]->value, c.leds[i]) << std::hex << c.status << " led " << i;
    }
}

TEST_F(EditorDevicePollTest, AFailedPollReadLeavesItsTargetAsItWas)
{
    auto device = Plug("RQ5-0001");
    device->SetStatusWord(0x34);
    device->Settings().activeConfig = 0;
    device->Settings().config[0][HID_CFG_CHOICE] = 2;
    OpenConnected();
    ASSERT_EQ(Page().statusLeds[0]->value, 1);
    ASSERT_EQ(Process().markedConfig, 2);

    // Every read of the next poll fails: nothing it would set changes.
    device->SetStatusWord(0);
    device->Settings().config[0][HID_CFG_CHOICE] = 3;
    device->Settings().globalVolume = 9;
    // 15 failed input reports cover only this poll's reads, so the next poll reads normally and
    // brings all three new values.
    device->FailInputReports(5 * 3);
    const i32 volume = Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME);
    Advance(250);
    EXPECT_EQ(Page().statusLeds[0]->value, 1);
    EXPECT_EQ(Process().markedConfig, 2);
    EXPECT_EQ(Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME), volume);

    Advance(250);
    EXPECT_EQ(Page().statusLeds[0]->value, 0);
    EXPECT_EQ(Process().markedConfig, 3);
    EXPECT_EQ(Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME), 9);
}
