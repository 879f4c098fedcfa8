/*
 * Tests Rq5Emulator by feeding it whole 16-byte output reports: a command report made by
 * HidBuildCommandReport, then, for writes, one data report. Answers are fetched with
 * OnInputReport. The tests cover how strict mode records protocol breaks, how written values are
 * stored and read back, how writes are refused and accepted again, what an erase resets, and how a
 * firmware update request changes the device's identity. Each test builds a fresh emulator, so no
 * state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/Rq5Emulator.h"

namespace
{
// Builds the command report with an all-zero index, then overwrites it from byte 8 on with the
// given index bytes. For example, {0, 6} puts a zone row of 6 in byte 9. The emulator must take
// the report, which means a return of 0.
void Command(Rq5Emulator& device, u8 direction, u8 type, u16 command, std::initializer_list<u8> index = {})
{
    u8 report[16];
    const u8 zero[4] = {};
    HidBuildCommandReport(direction, type, command, zero, report);
    int i = 8;
    for (u8 b : index)
        report[i++] = b;
    EXPECT_EQ(device.OnOutputReport(report), 0);
}

// Pads the given bytes with zeros to a full report. An empty list sends sixteen zero bytes, which
// some write commands below need in order to complete.
void Data(Rq5Emulator& device, std::initializer_list<u8> bytes)
{
    u8 data[16] = {};
    int i = 0;
    for (u8 b : bytes)
        data[i++] = b;
    EXPECT_EQ(device.OnOutputReport(data), 0);
}
}

// Every case sends exactly one malformed request to a new device and expects exactly one recorded
// violation. None of them calls SetStrict, so these expectations need strict mode to be on for a
// fresh emulator.
TEST(Rq5Emulator, StrictModeRecordsEachRequestThatBreaksTheProtocol)
{
    struct Case
    {
        const char* what;
        void (*send)(Rq5Emulator&);
    } cases[] = {
        {"no signature", [](Rq5Emulator& d) { Data(d, {1, 2, 3, 4, 0, 1}); }},
        {"unknown global command", [](Rq5Emulator& d) { Command(d, HID_DIR_READ, HID_TYPE_GLOBAL, 5); }},
        {"write of a read-only command", [](Rq5Emulator& d) { Command(d, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_VERSION); }},
        {"unknown type", [](Rq5Emulator& d) { Command(d, HID_DIR_READ, 4, 0); }},
        {"configuration out of range", [](Rq5Emulator& d) { Command(d, HID_DIR_READ, HID_TYPE_CONFIG, 0, {4}); }},
        {"row out of range", [](Rq5Emulator& d) { Command(d, HID_DIR_READ, HID_TYPE_ZONE, 0, {0, 6}); }},
        {"undefined data byte", [](Rq5Emulator& d) {
             Command(d, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG);
             Data(d, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9});
         }},
        {"undefined option flag bit", [](Rq5Emulator& d) {
             Command(d, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_FLAGS);
             Data(d, {0, 0, 0, 0, 0x08});
         }},
        {"zone record tail not zero", [](Rq5Emulator& d) {
             Command(d, HID_DIR_WRITE, HID_TYPE_ZONE, HID_ZONE_BLOCK, {0, 0});
             Data(d, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1});
         }},
        {"read of a command that is only written", [](Rq5Emulator& d) {
             Command(d, HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_ERASE_ALL);
         }},
        {"configuration request with a second index byte", [](Rq5Emulator& d) {
             Command(d, HID_DIR_READ, HID_TYPE_CONFIG, HID_CFG_CHOICE, {1, 1});
         }},
        {"configuration write with data past d0", [](Rq5Emulator& d) {
             Command(d, HID_DIR_WRITE, HID_TYPE_CONFIG, HID_CFG_CURVE_A, {1});
             Data(d, {6, 1});
         }},
        {"option flags outside d4", [](Rq5Emulator& d) {
             Command(d, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_FLAGS);
             Data(d, {0, 0, 0, 0, 0x05, 1});
         }},
        {"zone record flag bit 7", [](Rq5Emulator& d) {
             Command(d, HID_DIR_WRITE, HID_TYPE_ZONE, HID_ZONE_BLOCK, {3, 5});
             Data(d, {0x80, 0, 0, 0, 0, 0, 0, 1});
         }},
        {"read with nothing pending", [](Rq5Emulator& d) {
             // Nothing was asked, so there is no answer to give, and the read fails with -1.
             u8 answer[16];
             EXPECT_EQ(d.OnInputReport(answer), -1);
         }},
    };
    // A separate device per case keeps violations from one case out of the next case's count.
    for (const Case& c : cases)
    {
        Rq5Emulator device;
        c.send(device);
        EXPECT_EQ(device.Violations().size(), 1u) << c.what;
    }
}

// With strict mode off, the unknown global command 5 is still logged in Reports, but nothing is
// counted as a violation.
TEST(Rq5Emulator, OutsideStrictModeViolationsAreNotRecorded)
{
    Rq5Emulator device;
    device.SetStrict(false);
    Command(device, HID_DIR_READ, HID_TYPE_GLOBAL, 5);
    EXPECT_TRUE(device.Violations().empty());
    EXPECT_EQ(device.Reports().size(), 1u);
}

// A write of 0xFA to curve B of configuration 2 must come back as the first byte of a full 16-byte
// answer.
TEST(Rq5Emulator, StoresWhatIsWrittenAndAnswersIt)
{
    Rq5Emulator device;
    Command(device, HID_DIR_WRITE, HID_TYPE_CONFIG, HID_CFG_CURVE_B, {2});
    Data(device, {0xFA});
    Command(device, HID_DIR_READ, HID_TYPE_CONFIG, HID_CFG_CURVE_B, {2});
    u8 answer[16] = {};
    EXPECT_EQ(device.OnInputReport(answer), 16);
    EXPECT_EQ(answer[0], 0xFA);
    // Two requests are counted, the write command and the read command; the data report is not one
    // of them.
    EXPECT_EQ(device.Requests().size(), 2u);
    EXPECT_TRUE(device.Violations().empty());
}

TEST(Rq5Emulator, RefusedWritesKeepTheStoredValueWhileReadsOfTheSameRequestStillAnswer)
{
    // The refusal rule matches type, command and the whole index {1, 0, 0, 0}, so only
    // configuration 1 is refused.
    Rq5Emulator device;
    device.Settings().config[1][HID_CFG_CURVE_B] = 3;
    device.RefuseWrites(HID_TYPE_CONFIG, HID_CFG_CURVE_B, {1, 0, 0, 0});

    auto write = [&](u8 config, u8 value) {
        u8 report[16];
        const u8 index[4] = {config, 0, 0, 0};
        HidBuildCommandReport(HID_DIR_WRITE, HID_TYPE_CONFIG, HID_CFG_CURVE_B, index, report);
        // Refusal happens at the data report: the command report is still accepted.
        EXPECT_EQ(device.OnOutputReport(report), 0) << "the command report is taken";
        u8 data[16] = {value};
        return device.OnOutputReport(data);
    };
    // The stored 3 survives both refused writes, while the same write to configuration 2 goes
    // through and stores 9.
    EXPECT_EQ(write(1, 9), -1);
    EXPECT_EQ(write(1, 9), -1) << "refused until accepted again";
    EXPECT_EQ(write(2, 9), 0) << "another configuration's value";
    EXPECT_EQ(device.Settings().config[1][HID_CFG_CURVE_B], 3);
    EXPECT_EQ(device.Settings().config[2][HID_CFG_CURVE_B], 9);

    // A refused write rule does not block a read of the same request, which still answers the
    // stored 3.
    Command(device, HID_DIR_READ, HID_TYPE_CONFIG, HID_CFG_CURVE_B, {1});
    u8 answer[16] = {};
    EXPECT_EQ(device.OnInputReport(answer), 16);
    EXPECT_EQ(answer[0], 3);

    // RefuseEveryWrite refuses the volume write as well, and the global volume keeps the 4 it
    // started with.
    device.RefuseEveryWrite();
    Command(device, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME);
    u8 volume[16] = {7};
    EXPECT_EQ(device.OnOutputReport(volume), -1);
    EXPECT_EQ(device.Settings().globalVolume, 4);

    // AcceptWrites lifts both kinds of refusal, so the write that failed before now stores 9.
    device.AcceptWrites();
    EXPECT_EQ(write(1, 9), 0);
    EXPECT_EQ(device.Settings().config[1][HID_CFG_CURVE_B], 9);
    EXPECT_TRUE(device.Violations().empty());
}

// Sets the latency test and zone row 1 of configuration 1, then erases. Erasing needs its own
// empty data report, sent at 220.
TEST(Rq5Emulator, AnEraseRestoresTheFactorySettingsAndClearsTheName)
{
    Rq5Emulator device;
    Command(device, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST);
    Data(device, {1});
    Command(device, HID_DIR_WRITE, HID_TYPE_ZONE, HID_ZONE_BLOCK, {1, 1});
    Data(device, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Command(device, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ERASE_ALL);
    Data(device, {});
    EXPECT_EQ(device.EraseCount(), 1);
    EXPECT_EQ(device.Settings().latencyTest, 0);
    // Byte 7 of that zone row was written as 8, and after the erase it must read 2 again.
    EXPECT_EQ(device.Settings().zones[1][1][7], 2);
    EXPECT_EQ(device.Settings().name[0], 0);
    EXPECT_TRUE(device.Violations().empty());
}

// The generation counter must change at each identity switch: once when entering update mode, and
// again on ReturnFromUpdate.
TEST(Rq5Emulator, AFirmwareUpdateRequestDetachesIntoUpdateModeUntilItReturns)
{
    Rq5Emulator device;
    const u32 before = device.Generation();
    Command(device, HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_FIRMWARE_UPDATE);
    Data(device, {});
    EXPECT_TRUE(device.IsUpdating());
    EXPECT_EQ(device.ProductId(), HID_UPDATE_PRODUCT_ID);
    EXPECT_NE(device.Generation(), before);
    const u32 updating = device.Generation();
    device.ReturnFromUpdate();
    EXPECT_EQ(device.ProductId(), HID_PRODUCT_ID);
    EXPECT_NE(device.Generation(), updating);
    EXPECT_TRUE(device.Violations().empty());
}
