/*
 * Tests the full read of settings from the current device, and how the answers reach the parameter
 * table, the controls and the page. FillDevice loads each emulator with values offset by a seed,
 * so alpha (seed 0) and beta (seed 1) can be told apart. FullRead lists the 70 read requests in
 * the order the process sends them, and RowRecord gives each of the 24 rows a distinct record that
 * round-trips through decode and encode. The fixture's spoiling helper makes chosen answers fail
 * or arrive short; the tests check that such a record keeps what the model held while the other
 * reads go on.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "tests/device/Rq5ProcessSyncFixture.h"

namespace
{
using Bytes = std::array<u8, 16>;
using Index = std::array<u8, 4>;

// The type, command and index expected for one read request.
struct Request
{
    u8 type;
    u16 command;
    Index index;
};

// The full read: six globals, nine values per configuration (command 5 before
// 4), four more globals with the last configuration still in index byte 0,
// then the 24 rows.
std::vector<Request> FullRead()
{
    // Six globals, plus 4 × 9 configuration values, plus four globals, plus 4 × 6 rows, gives the
    // 70 requests checked below.
    std::vector<Request> out = {
        {HID_TYPE_GLOBAL, HID_CMD_VERSION, {0, 0, 0, 0}},      {HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID, {0, 0, 0, 0}},
        {HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, {0, 0, 0, 0}}, {HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, {0, 0, 0, 0}},
        {HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {0, 0, 0, 0}},  {HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, {0, 0, 0, 0}},
    };
    for (u8 k = 0; k < 4; ++k)
        for (u16 command : {0, 1, 2, 3, 5, 4, 6, 7, 8})
            out.push_back({HID_TYPE_CONFIG, command, {k, 0, 0, 0}});
    for (u16 command : {HID_CMD_HOLD_PEDAL, HID_CMD_SUS_PEDAL, HID_CMD_CONTROLLER_MESSAGE, HID_CMD_FLAGS})
        out.push_back({HID_TYPE_GLOBAL, command, {3, 0, 0, 0}});
    for (u8 k = 0; k < 4; ++k)
        for (u8 r = 0; r < 6; ++r)
            out.push_back({HID_TYPE_ZONE, HID_ZONE_BLOCK, {k, r, 0, 0}});
    return out;
}

// A record that decodes and encodes back unchanged, distinct for every row.
Bytes RowRecord(u32 config, u32 row)
{
    // n runs from 0 to 23. For example, configuration 1 row 4 gives n = 10, so byte 2 is 0x3A,
    // byte 6 is 10, byte 7 is 20 and byte 10 is 10.
    const u8 n = static_cast<u8>(6 * config + row);
    return {0x01, 0x24, static_cast<u8>(0x30 + n), 0xF4, 0, 0, static_cast<u8>(n % 16), static_cast<u8>(10 + n),
            0x2A, 0x75, static_cast<u8>(n), 0, 0, 0, 0, 0};
}

// The seed shifts selected fields so the two devices differ. Sustain channel is 3 + seed, the
// controller message 100 + seed, the third version byte 7 + seed, and each unique-id byte 0x10 ×
// seed + i, so alpha's id reads 00…0B and beta's 10…1B.
void FillDevice(Rq5Emulator& device, u8 seed)
{
    Rq5EmulatorSettings& s = device.Settings();
    s.activeConfig = 2;
    s.globalVolume = 7;
    s.holdPedal = {16, 64, 7};
    s.susPedal = {static_cast<u8>(3 + seed), 11, 0};
    s.optionFlags = 5;
    s.latencyTest = 1;
    s.controllerMessage = static_cast<u8>(100 + seed);
    for (u32 k = 0; k < 4; ++k)
    {
        // The nine configuration fields are stored in slot order; slot 4 (20 + k + seed) is read
        // as the controller number, slot 7 (6 − k) and slot 8 (250 + k) feed the two curves.
        s.config[k] = {static_cast<u8>(k + 1), 1, static_cast<u8>(3 - k), static_cast<u8>(k % 2),
                       static_cast<u8>(20 + k + seed), static_cast<u8>(10 + k), static_cast<u8>(30 + k),
                       static_cast<u8>(6 - k), static_cast<u8>(250 + k)};
        for (u32 r = 0; r < 6; ++r)
        {
            const Bytes record = RowRecord(k, r);
            std::copy(record.begin(), record.end(), s.zones[k][r].begin());
        }
    }
    device.SetVersion({2, 1, static_cast<u8>(7 + seed), 1, 0, 3});
    std::array<u8, 12> id{};
    for (u8 i = 0; i < 12; ++i)
        id[i] = static_cast<u8>(0x10 * seed + i);
    device.SetUniqueId(id);
}

class DeviceSyncReads : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        alpha = PlugNamed("RQ5-A", "Alpha stage");
        beta = PlugNamed("RQ5-B", "Beta rehearsal");
        FillDevice(*alpha, 0);
        FillDevice(*beta, 1);
        Connect();
        ASSERT_EQ(process.connected, 1);
        // The process connects to alpha, the first listed device, so every full read below talks
        // to alpha unless a test switches.
        ASSERT_EQ(process.device.GetSerial(), "RQ5-A");
    }

    // Encodes the model's current row into 16 bytes so it can be compared with the record the
    // device held.
    Bytes Row(Rq5Process& from, u32 config, u32 row)
    {
        Bytes out{};
        from.EncodeBlock(config, row, out.data());
        return out;
    }

    // Reads the table's name data as a C string, so it stops at the first zero byte.
    std::string Name() { return static_cast<const char*>(Table().GetData(PARAM_DEVICE_NAME)); }
    std::vector<u8> Version() { return {process.versionBytes, process.versionBytes + 6}; }

    std::shared_ptr<Rq5Emulator> alpha;
    std::shared_ptr<Rq5Emulator> beta;
};
}

TEST_F(DeviceSyncReads, AFullReadMakesTheSeventyRequestsInOrderAndAppliesEveryAnswer)
{
    process.ReadAllFromDevice();

    const std::vector<Request> expected = FullRead();
    ASSERT_EQ(expected.size(), 70u);
    std::vector<Rq5Emulator::Report> commands;
    // Only command reports are compared against the expected list; reports of other kinds are
    // filtered out.
    for (const auto& report : alpha->Reports())
        if (report.kind == Rq5Emulator::ReportKind::Command)
            commands.push_back(report);
    ASSERT_EQ(commands.size(), 70u);
    ASSERT_EQ(alpha->Requests().size(), 70u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("request " + std::to_string(i));
        u8 report[HID_REPORT_SIZE];
        // The expected bytes are built with the same HidBuildCommandReport used for reads, so the
        // full report is compared, not just the decoded fields.
        HidBuildCommandReport(HID_DIR_READ, expected[i].type, expected[i].command, expected[i].index.data(), report);
        EXPECT_TRUE(std::equal(report, report + HID_REPORT_SIZE, commands[i].bytes.begin()));
        EXPECT_EQ(alpha->Requests()[i].index, expected[i].index);
    }
    // Only the current device is read; beta must see no request at all.
    EXPECT_TRUE(beta->Requests().empty());

    PARAMETER_TABLE& t = Table();
    EXPECT_EQ(Version(), (std::vector<u8>{2, 1, 7, 1, 0, 3}));
    // The 12 id bytes become 24 uppercase hex characters.
    EXPECT_STREQ(process.uniqueId, "000102030405060708090A0B");
    EXPECT_EQ(t.GetByte(PARAM_LATENCY_TEST), 1);
    EXPECT_EQ(t.GetByte(PARAM_ACTIVE_CONFIG), 2);
    EXPECT_EQ(Name(), "Alpha stage");
    EXPECT_EQ(t.GetInt(PARAM_GLOBAL_VOLUME), 7);
    for (u32 k = 0; k < 4; ++k)
    {
        SCOPED_TRACE("configuration " + std::to_string(k));
        EXPECT_EQ(t.GetValue(PARAM_INSTRUMENT + k), static_cast<f32>(k + 1));
        EXPECT_EQ(t.GetByte(PARAM_CONFIG_OPTION + k), 1);
        EXPECT_EQ(t.GetByte(PARAM_CONFIG_CHOICE + k), 3 - k);
        EXPECT_EQ(t.GetByte(PARAM_CC_ENABLE + k), k % 2);
        EXPECT_EQ(t.GetValue(PARAM_CC_NUMBER + k), static_cast<f32>(20 + k)) << "command 4";
        EXPECT_EQ(t.GetByte(PARAM_PROGRAM_CHANGE + k), 10 + k) << "command 5";
        EXPECT_EQ(t.GetByte(PARAM_VELOCITY_FILTER + k), 30 + k);
        // Curve A is held as 6 minus the device byte, so the device's 6 − k reads back as k.
        EXPECT_EQ(t.GetByte(PARAM_CURVE_A + k), k) << "6 - (6 - k)";
        // Curve B uses the same rule in 8 bits. For k = 0, 6 − 250 wraps to 12.
        EXPECT_EQ(t.GetByte(PARAM_CURVE_B + k), static_cast<u8>(6 - (250 + k))) << "in 8 bits";
        for (u32 r = 0; r < 6; ++r)
            EXPECT_EQ(Row(process, k, r), RowRecord(k, r)) << "row " << r;
    }
    EXPECT_EQ(t.GetValue(PARAM_HOLD_CHANNEL), 16.0f);
    EXPECT_EQ(t.GetValue(PARAM_HOLD_CC), 64.0f);
    EXPECT_EQ(t.GetValue(PARAM_HOLD_ENABLE), 1.0f) << "any non-zero d2 is on";
    EXPECT_EQ(t.GetValue(PARAM_SUS_CHANNEL), 3.0f);
    EXPECT_EQ(t.GetValue(PARAM_SUS_CC), 11.0f);
    EXPECT_EQ(t.GetValue(PARAM_SUS_ENABLE), 0.0f);
    EXPECT_EQ(t.GetValue(PARAM_CONTROLLER_MESSAGE), 100.0f);
    // optionFlags 5 sets bits 0 and 2, so options 0 and 2 are on and option 1 is off.
    EXPECT_EQ(t.GetValue(PARAM_GLOBAL_OPTION_0), 1.0f);
    EXPECT_EQ(t.GetValue(PARAM_GLOBAL_OPTION_1), 0.0f);
    EXPECT_EQ(t.GetValue(PARAM_GLOBAL_OPTION_2), 1.0f);
}

TEST_F(DeviceSyncReads, AFullReadPushesTheValuesIntoTheControlsSilentlyAndRefreshesThePageOnceInsideItsBracket)
{
    manager.open = 1;
    process.ReadAllFromDevice();

    EXPECT_EQ(page.knob->value, 30) << "the velocity filter of A";
    EXPECT_EQ(page.ccSwitch->value, 0);
    EXPECT_TRUE(manager.changes.empty()) << "pushed values are not reported back";
    EXPECT_TRUE(process.queue.empty());
    ASSERT_EQ(host.refreshes.size(), 1u);
    // The page refresh happens while an update bracket is open, and the bracket is closed again by
    // the end of the read.
    EXPECT_GE(host.refreshes[0].updateDepth, 1);
    EXPECT_EQ(manager.updateCount, 0);
    EXPECT_EQ(manager.flushes, 1) << "the whole read ends in one flush";
}

TEST_F(DeviceSyncReads, AFullReadWhileNotConnectedSendsAndQueuesNothingButStillRefreshesThePage)
{
    // Not connected: no report reaches alpha, the table keeps its 99, and the page is still
    // refreshed.
    process.connected = 0;
    Table().SetValue(PARAM_CC_NUMBER, 99.0f);
    ClearLogs();

    process.ReadAllFromDevice();

    EXPECT_TRUE(alpha->Reports().empty());
    EXPECT_TRUE(process.queue.empty());
    EXPECT_EQ(Table().GetValue(PARAM_CC_NUMBER), 99.0f);
    ASSERT_EQ(host.refreshes.size(), 1u);
    EXPECT_GE(host.refreshes[0].updateDepth, 1);
    EXPECT_EQ(manager.updateCount, 0);
}

TEST_F(DeviceSyncReads, AFullReadWithoutAPageSkipsOnlyThePageRefresh)
{
    // Without a page all 70 reads still happen; only the page refresh is skipped.
    host.hasPage = false;
    process.ReadAllFromDevice();
    EXPECT_EQ(alpha->Requests().size(), 70u);
    EXPECT_TRUE(host.refreshes.empty());

    // With a null host and editor a second full read still runs (140 requests in total) and
    // applies the new volume 3.
    process.host = nullptr;
    process.editor = nullptr;
    alpha->Settings().globalVolume = 3;
    process.ReadAllFromDevice();
    EXPECT_EQ(alpha->Requests().size(), 140u);
    EXPECT_EQ(Table().GetInt(PARAM_GLOBAL_VOLUME), 3);
}

TEST_F(DeviceSyncReads, AFailedRowReadLeavesThatRowAndReadsTheOthers)
{
    // A model that never read anything supplies the row a failed read must leave in place.
    Rq5Process untouched;
    untouched.Init();
    // Length −1 makes row B5 fail; the row is tried three times, adding two requests to the usual
    // 70.
    spoiling->Spoil(HID_TYPE_ZONE, HID_ZONE_BLOCK, {1, 4, 0, 0}, -1);

    process.ReadAllFromDevice();

    EXPECT_EQ(Row(process, 1, 4), Row(untouched, 1, 4));
    EXPECT_EQ(Row(process, 1, 3), RowRecord(1, 3));
    EXPECT_EQ(Row(process, 1, 5), RowRecord(1, 5));
    EXPECT_EQ(Row(process, 3, 5), RowRecord(3, 5));
    EXPECT_EQ(alpha->Requests().size(), 70u + 2u) << "the failing row is tried three times";
}

TEST_F(DeviceSyncReads, AShortAnswerCarriesNoBytesOfTheAnswerBeforeIt)
{
    // Row B2 delivers only its first two bytes: the row keeps what the model
    // held, neither the tail of row B1 read just before nor filler zeros.
    spoiling->Spoil(HID_TYPE_ZONE, HID_ZONE_BLOCK, {1, 1, 0, 0}, 2);
    Rq5Process untouched;
    untouched.Init();

    process.ReadAllFromDevice();

    EXPECT_EQ(Row(process, 1, 1), Row(untouched, 1, 1));
    // The short row is not marked as known, while the full row read just before it is.
    EXPECT_FALSE(process.IsRecordKnown(ZoneRecord(1, 1)));
    EXPECT_EQ(Row(process, 1, 0), RowRecord(1, 0));
    EXPECT_TRUE(process.IsRecordKnown(ZoneRecord(1, 0)));
}

TEST_F(DeviceSyncReads, AnAnswerShorterThanItsRecordLeavesTheRecordAsTheModelHeldIt)
{
    // One short answer: where it is spoiled, the byte count delivered, the record that must stay
    // unknown, and the table ids that must keep their values.
    struct Case
    {
        const char* what;
        u8 type;
        u16 command;
        Index index;
        int length;
        u32 record;
        std::vector<u32> ids;
    };
    // Each length falls short of what its record needs. For the options case, 4 bytes stop just
    // before d4, the byte that holds the flags.
    const Case cases[] = {
        {"zone row, 15 of 16 bytes", HID_TYPE_ZONE, HID_ZONE_BLOCK, {2, 5, 0, 0}, 15, ZoneRecord(2, 5),
         {ZoneParameterIndex(2, 5, ZONE_SCALE_ENABLE), ZoneParameterIndex(2, 5, ZONE_NOTE_DELAY)}},
        {"hold pedal, 2 of 3", HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {3, 0, 0, 0}, 2, RECORD_HOLD_PEDAL,
         {PARAM_HOLD_CHANNEL, PARAM_HOLD_CC, PARAM_HOLD_ENABLE}},
        {"options, status only", HID_TYPE_GLOBAL, HID_CMD_FLAGS, {3, 0, 0, 0}, 4, RECORD_FLAGS,
         {PARAM_GLOBAL_OPTION_0, PARAM_GLOBAL_OPTION_2}},
        {"volume, no byte", HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, {0, 0, 0, 0}, 0, RECORD_GLOBAL_VOLUME,
         {PARAM_GLOBAL_VOLUME}},
        {"name, 8 of 16", HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {0, 0, 0, 0}, 8, RECORD_DEVICE_NAME, {}},
    };
    process.ReadAllFromDevice();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Forgetting records makes IsRecordKnown reflect only the read in this case.
        process.ForgetRecords();
        std::vector<f32> held;
        for (u32 id : c.ids)
            held.push_back(Table().GetValue(id));
        const std::string name = Name();
        spoiling->Clear();
        spoiling->Spoil(c.type, c.command, c.index, c.length);
        // Every value differs from what the model holds, so a part applied would show.
        Rq5EmulatorSettings& s = alpha->Settings();
        s.zones[2][5] = {0x01, 0x10, 0x20, 0, 0, 0, 1, 2, 0, 0, 99, 0, 0, 0, 0, 0};
        s.holdPedal = {1, 2, 0};
        s.optionFlags = 2;
        s.globalVolume = 1;
        s.name.fill(0);
        std::memcpy(s.name.data(), "Renamed stage", 13);

        process.ReadAllFromDevice();

        EXPECT_FALSE(process.IsRecordKnown(c.record));
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(Table().GetValue(c.ids[i]), held[i]) << "id " << c.ids[i];
        // The name is read in full in every case except the name case, so only that case keeps the
        // previous name.
        EXPECT_EQ(Name(), c.record == RECORD_DEVICE_NAME ? name : "Renamed stage");
        EXPECT_TRUE(process.IsRecordKnown(RECORD_CONTROLLER_MESSAGE)) << "the other reads go on";
        // Alpha is refilled and reread without spoiling so the next case starts from its original
        // values; FillDevice leaves the name alone, so the name is restored separately.
        FillDevice(*alpha, 0);
        std::memcpy(s.name.data(), "Alpha stage\0\0\0\0\0", 16);
        spoiling->Clear();
        process.ReadAllFromDevice();
    }
}

TEST_F(DeviceSyncReads, AFailedIdentityReadKeepsTheValuesOfTheSameDevice)
{
    // Taking up the connection reads alpha's identity before it is spoiled.
    process.OnConnectionChanged();
    ASSERT_STREQ(process.uniqueId, "000102030405060708090A0B");
    // Both identity reads fail on the same device, so the version and unique id it already
    // reported stay as they were.
    spoiling->Spoil(HID_TYPE_GLOBAL, HID_CMD_VERSION, {0, 0, 0, 0}, -1);
    spoiling->Spoil(HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID, {0, 0, 0, 0}, -1);
    alpha->Settings().globalVolume = 2;

    process.ReadAllFromDevice();

    EXPECT_EQ(Version(), (std::vector<u8>{2, 1, 7, 1, 0, 3}));
    EXPECT_STREQ(process.uniqueId, "000102030405060708090A0B");
    EXPECT_EQ(Table().GetInt(PARAM_GLOBAL_VOLUME), 2) << "the other reads go on";
}

TEST_F(DeviceSyncReads, ASecondDeviceChosenAfterTheFirstIsReadWithItsOwnValues)
{
    process.OnConnectionChanged();
    ASSERT_EQ(Name(), "Alpha stage");
    ClearLogs();

    // Switching to beta reads it fully in the same 70-request order, and alpha receives nothing.
    SwitchTo(1);

    EXPECT_TRUE(alpha->Requests().empty());
    ASSERT_EQ(beta->Requests().size(), 70u);
    const std::vector<Request> expected = FullRead();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(beta->Requests()[i].command, expected[i].command) << i;
        EXPECT_EQ(beta->Requests()[i].index, expected[i].index) << i;
    }
    EXPECT_EQ(Name(), "Beta rehearsal");
    // Beta's seed of 1 gives the third version byte 8, sustain channel 4, controller message 101,
    // and controller number 24 for configuration D.
    EXPECT_EQ(Version(), (std::vector<u8>{2, 1, 8, 1, 0, 3}));
    EXPECT_STREQ(process.uniqueId, "101112131415161718191A1B");
    EXPECT_EQ(Table().GetValue(PARAM_SUS_CHANNEL), 4.0f);
    EXPECT_EQ(Table().GetValue(PARAM_CONTROLLER_MESSAGE), 101.0f);
    EXPECT_EQ(Table().GetByte(PARAM_PROGRAM_CHANGE + 3), 10 + 3);
    EXPECT_EQ(Table().GetValue(PARAM_CC_NUMBER + 3), 24.0f);
}

TEST_F(DeviceSyncReads, ANewDeviceWhoseIdentityCannotBeReadShowsNoneOfThePreviousDevice)
{
    process.OnConnectionChanged();
    ASSERT_STREQ(process.uniqueId, "000102030405060708090A0B");
    spoiling->Spoil(HID_TYPE_GLOBAL, HID_CMD_VERSION, {0, 0, 0, 0}, -1);
    spoiling->Spoil(HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID, {0, 0, 0, 0}, -1);

    SwitchTo(1);

    // On a different device with unreadable identity, the version becomes all 0xFF and the id
    // empty; the name read still succeeds.
    EXPECT_EQ(Version(), (std::vector<u8>(6, 0xFF)));
    EXPECT_STREQ(process.uniqueId, "");
    EXPECT_EQ(Name(), "Beta rehearsal");
}

TEST_F(DeviceSyncReads, ForgettingTheIdentityGoesBackToTheValuesOfANewModel)
{
    process.ReadAllFromDevice();
    process.ForgetDeviceIdentity();

    // A default-constructed model supplies the identity values that forgetting must restore.
    Rq5Process fresh;
    EXPECT_EQ(Version(), (std::vector<u8>(fresh.versionBytes, fresh.versionBytes + 6)));
    EXPECT_EQ(0, std::memcmp(process.uniqueId, fresh.uniqueId, sizeof process.uniqueId));
}

TEST_F(DeviceSyncReads, AGroupThatAPushReadsBeforeSendingItReachesItsControlAndThePageOnce)
{
    // Before the push, the velocity-filter record of configuration A is unknown and the knob is
    // not yet 30; the push reads that record first, which sets the knob and refreshes the page
    // once within a bracket.
    ASSERT_FALSE(process.IsRecordKnown(ConfigValueRecord(0, 6)));
    ASSERT_NE(page.knob->value, 30);

    process.PushAllToDevice();

    EXPECT_EQ(page.knob->value, 30) << "the velocity filter of configuration A the device holds";
    ASSERT_EQ(host.refreshes.size(), 1u);
    EXPECT_GT(host.refreshes[0].updateDepth, 0u) << "inside an update bracket";
}
