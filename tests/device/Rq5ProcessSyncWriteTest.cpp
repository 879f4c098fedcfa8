/*
 * Tests the writes the process sends to the device: single parameters by id, the six row blocks of
 * one configuration, and the full push. WriteCases pairs each id with a setter that puts a value
 * into the table or model, and with the expected request (type, command, index and data bytes);
 * ids marked writes = false must send nothing. SetRow decodes kRowRecord into a model row, so
 * writing that row must send the same 16 bytes. The fixture connects one emulator and takes it up
 * by reading every value, and each test clears the device log before the call it checks.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "tests/device/Rq5ProcessSyncFixture.h"

namespace
{
using Bytes = std::array<u8, 16>;
using Index = std::array<u8, 4>;

// Enabled, range 0x2460, scale on (Lydian in key 7), transposition -12, bend 35, channel 9, delay 40.
constexpr Bytes kRowRecord = {0x01, 0x24, 0x60, 0xF4, 0, 0, 9, 36, 0x2A, 0x75, 40, 0, 0, 0, 0, 0};

// One id's write expectation; type, command, index and data apply only when writes is true.
struct WriteCase
{
    const char* what;
    u32 id;
    std::function<void(Rq5Process&, PARAMETER_TABLE&)> set;
    bool writes;
    u8 type;
    u16 command;
    Index index;
    Bytes data;
};

// Copies text into 16 zeroed bytes, so the text must fit in 16 characters; "Sixteen chars ok"
// fills all 16 with no terminator.
Bytes Name(const char* text)
{
    Bytes bytes{};
    std::memcpy(bytes.data(), text, std::strlen(text));
    return bytes;
}

// Decoding the record sets every field of that model row, so a later encode sends kRowRecord back.
void SetRow(Rq5Process& process, u32 config, u32 row)
{
    Bytes record = kRowRecord;
    process.DecodeBlock(record.data(), config, row);
}

std::vector<WriteCase> WriteCases()
{
    auto nothing = [](Rq5Process&, PARAMETER_TABLE&) {};
    // All three hold fields are set, so any id in the group sends the whole record {16, 64, 1}.
    auto hold = [](Rq5Process&, PARAMETER_TABLE& t) {
        t.SetValue(PARAM_HOLD_CHANNEL, 16.0f);
        t.SetValue(PARAM_HOLD_CC, 64.0f);
        t.SetValue(PARAM_HOLD_ENABLE, 1.0f);
    };
    auto sus = [](Rq5Process&, PARAMETER_TABLE& t) {
        t.SetValue(PARAM_SUS_CHANNEL, 17.0f);
        t.SetValue(PARAM_SUS_CC, 127.0f);
        t.SetValue(PARAM_SUS_ENABLE, 0.0f);
    };
    // Builds a setter for the three options; d4 packs them as option0 | option1 << 1 | option2 <<
    // 2, so (1,0,1) gives 5, (1,1,1) gives 7 and (0,1,0) gives 2.
    auto options = [](f32 option0, f32 option1, f32 option2) {
        return [=](Rq5Process&, PARAMETER_TABLE& t) {
            t.SetValue(PARAM_GLOBAL_OPTION_0, option0);
            t.SetValue(PARAM_GLOBAL_OPTION_1, option1);
            t.SetValue(PARAM_GLOBAL_OPTION_2, option2);
        };
    };
    auto row = [](u32 config, u32 r) { return [=](Rq5Process& p, PARAMETER_TABLE&) { SetRow(p, config, r); }; };
    const u8 G = HID_TYPE_GLOBAL;
    const u8 C = HID_TYPE_CONFIG;
    const u8 Z = HID_TYPE_ZONE;

    // Configuration ids run in blocks of four (A–D): for example, id 6 is instrument C at index 2
    // and id 21 is program change B. Row ids cover 16 fields per row, 96 per configuration: A1
    // starts at 55, D1 at 55 + 3 × 96 = 343, and D6 ends at 438. Curves are sent as 6 minus the
    // byte, so 0 → 6 and 12 → 250 in 8 bits.
    return {
        {"active configuration", 3, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(3, 2); }, true, G, 0,
         {0, 0, 0, 0}, {2}},
        {"instrument of C as its integer", 6, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetValue(6, 3.0f); }, true, C,
         0, {2, 0, 0, 0}, {3}},
        {"option of B", 9, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(9, 1); }, true, C, 1, {1, 0, 0, 0},
         {1}},
        {"choice of D", 15, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(15, 3); }, true, C, 2, {3, 0, 0, 0},
         {3}},
        {"controller enable of A", 16, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(16, 1); }, true, C, 3,
         {0, 0, 0, 0}, {1}},
        {"program change of B with command 5", 21, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(21, 100); },
         true, C, 5, {1, 0, 0, 0}, {100}},
        {"controller number of C with command 4", 26, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetValue(26, 74.0f); },
         true, C, 4, {2, 0, 0, 0}, {74}},
        {"velocity filter of D", 31, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(31, 90); }, true, C, 6,
         {3, 0, 0, 0}, {90}},
        {"curve A of A at byte 0 as 6", 32, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(32, 0); }, true, C,
         7, {0, 0, 0, 0}, {6}},
        {"curve B of D at byte 12 as 250", 39, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(39, 12); }, true,
         C, 8, {3, 0, 0, 0}, {250}},
        {"device name, all 16 bytes", 40,
         [](Rq5Process&, PARAMETER_TABLE& t) { t.SetData(40, Name("Sixteen chars ok").data()); }, true, G, 4,
         {0, 0, 0, 0}, Name("Sixteen chars ok")},
        {"global volume as its level", 42, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(42, 7); }, true, G, 1,
         {0, 0, 0, 0}, {7}},
        {"option 1 alone in bit 1 of d4", 43, options(0, 1, 0), true, G, 8, {0, 0, 0, 0}, {0, 0, 0, 0, 2}},
        {"option 0 in bit 0 of d4", 52, options(1, 1, 1), true, G, 8, {0, 0, 0, 0}, {0, 0, 0, 0, 7}},
        {"option 2 in bit 2 of d4", 53, options(1, 0, 1), true, G, 8, {0, 0, 0, 0}, {0, 0, 0, 0, 5}},
        {"hold channel with its group", 45, hold, true, G, 6, {0, 0, 0, 0}, {16, 64, 1}},
        {"hold controller with its group", 46, hold, true, G, 6, {0, 0, 0, 0}, {16, 64, 1}},
        {"hold enable with its group", 47, hold, true, G, 6, {0, 0, 0, 0}, {16, 64, 1}},
        {"sustain channel with its group", 48, sus, true, G, 14, {0, 0, 0, 0}, {17, 127, 0}},
        {"sustain enable with its group", 50, sus, true, G, 14, {0, 0, 0, 0}, {17, 127, 0}},
        {"controller message as its integer", 51, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetValue(51, 100.0f); },
         true, G, 13, {0, 0, 0, 0}, {100}},
        {"latency test", 54, [](Rq5Process&, PARAMETER_TABLE& t) { t.SetFromByte(54, 1); }, true, G, 12,
         {0, 0, 0, 0}, {1}},
        {"first field of row A1", 55, row(0, 0), true, Z, 0, {0, 0, 0, 0}, kRowRecord},
        {"last field of row A6", 150, row(0, 5), true, Z, 0, {0, 5, 0, 0}, kRowRecord},
        {"scale of row B3", 190, row(1, 2), true, Z, 0, {1, 2, 0, 0}, kRowRecord},
        {"first field of row D1", 343, row(3, 0), true, Z, 0, {3, 0, 0, 0}, kRowRecord},
        {"last field of row D6", 438, row(3, 5), true, Z, 0, {3, 5, 0, 0}, kRowRecord},
        {"note-range text field 0", 0, nothing, false, 0, 0, {}, {}},
        {"note-range text field 1", 1, nothing, false, 0, 0, {}, {}},
        {"empty slot 2", 2, nothing, false, 0, 0, {}, {}},
        {"device choice", 41, nothing, false, 0, 0, {}, {}},
        {"pedal-group selector", 44, nothing, false, 0, 0, {}, {}},
        {"empty slot 439", 439, nothing, false, 0, 0, {}, {}},
        {"editor id 458", 458, nothing, false, 0, 0, {}, {}},
        {"largest id", 0xFFFFFFFFu, nothing, false, 0, 0, {}, {}},
    };
}

class DeviceSyncWrites : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        device = PlugNamed("RQ5-W", "Writer");
        Connect();
        ASSERT_EQ(process.connected, 1);
        // Taken up as the editor takes up a device: every value read from it.
        process.OnConnectionChanged();
    }

    std::shared_ptr<Rq5Emulator> device;
};

Bytes Zone(const Rq5EmulatorSettings& s, u32 config, u32 row)
{
    Bytes out{};
    std::copy(s.zones[config][row].begin(), s.zones[config][row].end(), out.begin());
    return out;
}
}

TEST_F(DeviceSyncWrites, EachParameterIsWrittenWithItsRequestAndDataBytes)
{
    for (const WriteCase& c : WriteCases())
    {
        SCOPED_TRACE(std::string(c.what) + ", id " + std::to_string(c.id));
        c.set(process, Table());
        // The log is cleared after the setter runs, so only SendParameter's requests are checked.
        device->ClearLog();

        process.SendParameter(c.id);

        const auto& requests = device->Requests();
        if (!c.writes)
        {
            // For ids that do not write, no report of any kind may reach the device.
            EXPECT_TRUE(device->Reports().empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        const Rq5Emulator::Request& r = requests[0];
        EXPECT_EQ(r.direction, HID_DIR_WRITE);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.index, c.index);
        EXPECT_EQ(r.data, c.data);
    }
}

TEST_F(DeviceSyncWrites, ConfigBlocksWriteTheSixRowsOfOneConfigurationWithTheirScaleWords)
{
    // All six rows of configuration C hold kRowRecord before the block write.
    for (u32 r = 0; r < 6; ++r)
        SetRow(process, 2, r);
    device->ClearLog();

    process.SendConfigBlocks(2);

    const auto& requests = device->Requests();
    ASSERT_EQ(requests.size(), 6u);
    for (u32 r = 0; r < 6; ++r)
    {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(requests[r].direction, HID_DIR_WRITE);
        EXPECT_EQ(requests[r].type, HID_TYPE_ZONE);
        EXPECT_EQ(requests[r].command, HID_ZONE_BLOCK);
        EXPECT_EQ(requests[r].index, (Index{2, static_cast<u8>(r), 0, 0}));
        EXPECT_EQ(requests[r].data, kRowRecord);
        // The emulator's stored row must equal the record, so writing leaves the scale enabled in
        // the device.
        EXPECT_EQ(Zone(device->Settings(), 2, r), kRowRecord) << "the scale stays on in the device";
    }
}

TEST_F(DeviceSyncWrites, ConfigBlocksWithoutADeviceSendNothing)
{
    // A default device with the process marked not connected must keep SendConfigBlocks from
    // sending anything.
    CHidDevice none;
    process.device = none;
    process.connected = 0;
    device->ClearLog();

    process.SendConfigBlocks(0);

    EXPECT_TRUE(device->Reports().empty());
}

TEST_F(DeviceSyncWrites, PushAllWritesEverySettingButTheLatencyTestThenRebuildsTheMenu)
{
    Table().SetFromByte(PARAM_ACTIVE_CONFIG, 1);
    Table().SetData(PARAM_DEVICE_NAME, Name("Pushed").data());
    Table().SetFromByte(PARAM_GLOBAL_VOLUME, 5);
    // The latency test is set in the table, but the push must skip it, as checked at the end.
    Table().SetFromByte(PARAM_LATENCY_TEST, 1);
    for (u32 k = 0; k < 4; ++k)
    {
        Table().SetValue(PARAM_INSTRUMENT + k, static_cast<f32>(k + 1));
        Table().SetFromByte(PARAM_CONFIG_OPTION + k, 1);
        Table().SetFromByte(PARAM_CONFIG_CHOICE + k, static_cast<u8>(3 - k));
        Table().SetFromByte(PARAM_CC_ENABLE + k, static_cast<u8>(k % 2));
        Table().SetFromByte(PARAM_PROGRAM_CHANGE + k, static_cast<u8>(10 + k));
        Table().SetValue(PARAM_CC_NUMBER + k, static_cast<f32>(20 + k));
        Table().SetFromByte(PARAM_VELOCITY_FILTER + k, static_cast<u8>(30 + k));
        Table().SetFromByte(PARAM_CURVE_A + k, static_cast<u8>(k));
        Table().SetFromByte(PARAM_CURVE_B + k, static_cast<u8>(12 - k));
        for (u32 r = 0; r < 6; ++r)
            SetRow(process, k, r);
    }
    Table().SetValue(PARAM_HOLD_CHANNEL, 2.0f);
    Table().SetValue(PARAM_HOLD_CC, 64.0f);
    Table().SetValue(PARAM_HOLD_ENABLE, 1.0f);
    Table().SetValue(PARAM_SUS_CHANNEL, 3.0f);
    Table().SetValue(PARAM_SUS_CC, 66.0f);
    Table().SetValue(PARAM_CONTROLLER_MESSAGE, 100.0f);
    Table().SetValue(PARAM_GLOBAL_OPTION_0, 1.0f);
    Table().SetValue(PARAM_GLOBAL_OPTION_2, 1.0f);
    device->ClearLog();

    process.PushAllToDevice();

    struct Expected
    {
        u8 direction;
        u8 type;
        u16 command;
        Index index;
        Bytes data;
    };
    // Direction 0 marks the writes; the single direction 1 entry at the end is the name read of
    // the menu rebuild.
    std::vector<Expected> expected = {
        {0, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, {0, 0, 0, 0}, {1}},
        {0, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {0, 0, 0, 0}, Name("Pushed")},
        {0, HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, {0, 0, 0, 0}, {5}},
    };
    // Per configuration, the nine values go in the order instrument, option, choice, controller
    // enable, program change, controller number, velocity filter, curve A, curve B. Curve B of 12
    // − k is sent as 6 − (12 − k), so 250 for k = 0.
    for (u8 k = 0; k < 4; ++k)
    {
        const Index index{k, 0, 0, 0};
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_INSTRUMENT, index, {static_cast<u8>(k + 1)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_OPTION, index, {1}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_CHOICE, index, {static_cast<u8>(3 - k)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_CC_ENABLE, index, {static_cast<u8>(k % 2)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_PROGRAM_CHANGE, index, {static_cast<u8>(10 + k)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_CC_NUMBER, index, {static_cast<u8>(20 + k)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_VELOCITY_FILTER, index, {static_cast<u8>(30 + k)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_CURVE_A, index, {static_cast<u8>(6 - k)}});
        expected.push_back({0, HID_TYPE_CONFIG, HID_CFG_CURVE_B, index, {static_cast<u8>(6 - (12 - k))}});
    }
    // The index bytes keep the last configuration for the global writes after the loop.
    expected.push_back({0, HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {3, 0, 0, 0}, {2, 64, 1}});
    expected.push_back({0, HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, {3, 0, 0, 0}, {3, 66, 0}});
    expected.push_back({0, HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE, {3, 0, 0, 0}, {100}});
    // Only options 0 and 2 were set, so d4 is 5; sustain enable was never set and is sent as 0.
    expected.push_back({0, HID_TYPE_GLOBAL, HID_CMD_FLAGS, {3, 0, 0, 0}, {0, 0, 0, 0, 5}});
    for (u8 k = 0; k < 4; ++k)
        for (u8 r = 0; r < 6; ++r)
            expected.push_back({0, HID_TYPE_ZONE, HID_ZONE_BLOCK, {k, r, 0, 0}, kRowRecord});
    expected.push_back({1, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {0, 0, 0, 0}, Name("Pushed")});

    const auto& requests = device->Requests();
    ASSERT_EQ(requests.size(), expected.size());
    // 3 globals, 36 configuration values and 4 more globals make 43, then 24 rows and 1 name read.
    EXPECT_EQ(expected.size(), 43u + 24u + 1u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(requests[i].direction, expected[i].direction);
        EXPECT_EQ(requests[i].type, expected[i].type);
        EXPECT_EQ(requests[i].command, expected[i].command);
        EXPECT_EQ(requests[i].index, expected[i].index);
        EXPECT_EQ(requests[i].data, expected[i].data);
    }
    EXPECT_EQ(device->Settings().latencyTest, 0) << "the latency test state is never pushed";
    // The rebuilt menu shows the pushed name for entry 0.
    EXPECT_STREQ(page.deviceMenu->FindItemText(0, false), "Pushed");
}
