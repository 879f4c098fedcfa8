/*
 * Checks that value changes from the editor reach the device as write requests, and which changes
 * ask the user first. Each case sends a change through SendValueChanged and reads the emulator's
 * log. Every write has a key of direction, type, command and index, plus a 16-byte payload built
 * here with D0 or by hand. Zone writes carry the block that the process itself encodes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
using EditorDeviceWritesTest = EditorFixture;

using Data = std::array<u8, 16>;

// Builds a 16-byte payload with the value in byte 0 and zeros everywhere else.
Data D0(u8 value)
{
    Data d{};
    d[0] = value;
    return d;
}

// The exact question expected when the latency test is switched on.
const char* kLatencyText =
    "This will enable a special Latency Test Mode.\n\nIn this mode, the logo on the Rq5 velvaneth will flash and at "
    "the same instant middle C will be sent as a MIDI note. Use this to test the audio latency of your computer "
    "configuration.\n\nYou should hear the note start when the logo lights, and you should hear the note stop when "
    "the logo goes dark. \n\nDo you want to start Latency Test Mode?";
}

TEST_F(EditorDeviceWritesTest, AValueChangeOfEveryKindReachesTheDeviceInItsOneRequest)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    struct Case
    {
        u32 id;
        f32 fvalue;
        u8 type;
        u16 command;
        std::array<u8, 4> index;
        Data data;
    };
    // The flags share byte 4 and are not reset between cases, so the three option cases
    // accumulate: option 1 sets 0b010, option 0 adds 0b001, and option 2 adds 0b100.
    Data flags1{}, flags3{}, flags7{}, hold{}, sus{};
    flags1[4] = 0b010;
    flags3[4] = 0b011;
    flags7[4] = 0b111;
    hold[1] = 64;
    sus[2] = 1;
    // Some values are scaled to the device's range, for example active config 2/3 becomes 2 and
    // volume 5/9 becomes 5, while instrument, CC number and controller message are sent as given.
    const Case cases[] = {
        {PARAM_ACTIVE_CONFIG, 2.0f / 3.0f, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, {}, D0(2)},
        {PARAM_INSTRUMENT + 1, 3.0f, HID_TYPE_CONFIG, HID_CFG_INSTRUMENT, {1, 0, 0, 0}, D0(3)},
        {PARAM_CONFIG_OPTION + 2, 1.0f, HID_TYPE_CONFIG, HID_CFG_OPTION, {2, 0, 0, 0}, D0(1)},
        {PARAM_CONFIG_CHOICE + 3, 1.0f / 3.0f, HID_TYPE_CONFIG, HID_CFG_CHOICE, {3, 0, 0, 0}, D0(1)},
        {PARAM_CC_ENABLE + 0, 1.0f, HID_TYPE_CONFIG, HID_CFG_CC_ENABLE, {0, 0, 0, 0}, D0(1)},
        {PARAM_CC_NUMBER + 1, 74.0f, HID_TYPE_CONFIG, HID_CFG_CC_NUMBER, {1, 0, 0, 0}, D0(74)},
        {PARAM_CURVE_A + 2, 4.0f / 12.0f, HID_TYPE_CONFIG, HID_CFG_CURVE_A, {2, 0, 0, 0}, D0(2)},
        {PARAM_CURVE_B + 3, 1.0f, HID_TYPE_CONFIG, HID_CFG_CURVE_B, {3, 0, 0, 0}, D0(250)},
        {PARAM_GLOBAL_VOLUME, 5.0f / 9.0f, HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, {}, D0(5)},
        {PARAM_GLOBAL_OPTION_1, 1.0f, HID_TYPE_GLOBAL, HID_CMD_FLAGS, {}, flags1},
        {PARAM_GLOBAL_OPTION_0, 1.0f, HID_TYPE_GLOBAL, HID_CMD_FLAGS, {}, flags3},
        {PARAM_GLOBAL_OPTION_2, 1.0f, HID_TYPE_GLOBAL, HID_CMD_FLAGS, {}, flags7},
        {PARAM_HOLD_CC, 64.0f, HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {}, hold},
        {PARAM_SUS_ENABLE, 1.0f, HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, {}, sus},
        {PARAM_CONTROLLER_MESSAGE, 130.0f, HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE, {}, D0(130)},
        {PARAM_LATENCY_TEST, 0.0f, HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, {}, D0(0)},
        {ZoneParameterIndex(2, 4, ZONE_CHANNEL), 9.0f, HID_TYPE_ZONE, 0, {2, 4, 0, 0}, {}},
        {ZoneParameterIndex(0, 0, ZONE_ENABLE), 1.0f, HID_TYPE_ZONE, 0, {0, 0, 0, 0}, {}},
        {ZoneParameterIndex(3, 5, ZONE_OPTION_15), 1.0f, HID_TYPE_ZONE, 0, {3, 5, 0, 0}, {}},
    };
    for (const Case& c : cases)
    {
        device->ClearLog();
        SendValueChanged(c.id, 0, c.fvalue);
        const auto& requests = device->Requests();
        // A page control that follows the change may report it once more: every request is the same.
        ASSERT_FALSE(requests.empty()) << c.id;
        for (const auto& r : requests)
        {
            EXPECT_EQ(Key(r), (RequestKey{HID_DIR_WRITE, c.type, c.command, c.index})) << c.id;
            // Non-zone payloads are fixed; a zone payload is the whole row block, which is checked
            // below against the process's own encoding after the write.
            if (c.type != HID_TYPE_ZONE)
                EXPECT_EQ(r.data, c.data) << c.id;
        }
        if (c.type == HID_TYPE_ZONE)
        {
            Data block{};
            Process().EncodeBlock(c.index[0], c.index[1], block.data());
            EXPECT_EQ(requests.back().data, block) << c.id;
        }
    }
    // The emulator's stored zone rows show that the channel and the enable bit landed in the right
    // place.
    EXPECT_EQ(device->Settings().zones[2][4][6], 9) << "the row's channel byte";
    EXPECT_EQ(device->Settings().zones[0][0][0] & 1, 1) << "the row's enable bit";
    EXPECT_TRUE(alerts.asked.empty());
}

TEST_F(EditorDeviceWritesTest, IdsWithoutARequestWriteNothing)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    device->ClearLog();
    // These ids, including 439 and the pedal view control, map to no device request.
    for (u32 id : {0u, 1u, 2u, CCID_PEDAL_VIEW, 439u})
        SendValueChanged(id, 1, 1.0f);
    EXPECT_EQ(Writes(*device), 0u);
}

TEST_F(EditorDeviceWritesTest, ARenameIsWrittenAndShownInTheDeviceMenu)
{
    auto device = Plug("RQ5-0001", "Old name");
    OpenConnected();
    ASSERT_EQ(Page().deviceMenu->items.at(0).label, "Old name");
    device->ClearLog();

    char name[16] = {};
    std::strncpy(name, "Stage Rq5", sizeof name);
    // The new name goes into the table first; the change then writes all 16 bytes and reads the
    // name back.
    Process().GetParameterTable()->SetData(PARAM_DEVICE_NAME, name);
    SendValueChanged(PARAM_DEVICE_NAME, 0, 0.0f);

    const auto& requests = device->Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(Key(requests[0]), (RequestKey{HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}}));
    Data expected{};
    std::memcpy(expected.data(), name, 16);
    EXPECT_EQ(requests[0].data, expected);
    EXPECT_EQ(Key(requests[1]), (RequestKey{HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}}));
    EXPECT_EQ(device->Settings().name, expected);
    // The menu's item and its shown text both take the new name.
    ASSERT_EQ(Page().deviceMenu->items.size(), 1u);
    EXPECT_EQ(Page().deviceMenu->items[0].label, "Stage Rq5");
    char shown[64] = {};
    Page().deviceMenu->GetText(shown, sizeof shown);
    EXPECT_STREQ(shown, "Stage Rq5");
}

TEST_F(EditorDeviceWritesTest, SwitchingTheLatencyTestOnAsksFirstAndOffDoesNot)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    device->ClearLog();

    // Answered no, nothing is written and the table keeps 1 until the next poll reads the device's
    // 0.
    alerts.answers = {false};
    SendValueChanged(PARAM_LATENCY_TEST, 1, 1.0f);
    EXPECT_EQ(alerts.asked, std::vector<std::string>{kLatencyText});
    EXPECT_TRUE(alerts.modalWhileAsked);
    EXPECT_EQ(Writes(*device), 0u);
    EXPECT_EQ(Process().GetParameterTable()->GetByte(PARAM_LATENCY_TEST), 1);
    Advance(250);
    EXPECT_EQ(Process().GetParameterTable()->GetByte(PARAM_LATENCY_TEST), 0) << "the poll reads the device's state";

    // Answered yes, the write goes through and the emulator's setting becomes 1.
    alerts.answers = {true};
    SendValueChanged(PARAM_LATENCY_TEST, 1, 1.0f);
    EXPECT_EQ(alerts.asked.size(), 2u);
    EXPECT_EQ(device->Settings().latencyTest, 1);

    device->ClearLog();
    // Switching off is a single write with no question.
    SendValueChanged(PARAM_LATENCY_TEST, 0, 0.0f);
    EXPECT_EQ(alerts.asked.size(), 2u) << "switching off asks nothing";
    ASSERT_EQ(device->Requests().size(), 1u);
    EXPECT_EQ(Key(device->Requests()[0]), (RequestKey{HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, {}}));
    EXPECT_EQ(device->Settings().latencyTest, 0);
}
