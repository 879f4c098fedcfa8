/*
 * Checks the bytes each request sends and the bytes each answer yields, using the emulator's
 * report log. Every transfer sends a command report whose first four bytes are the request
 * signature, then a data report for a write or an input report for a read. The write table
 * compares both reports byte for byte. The read table stores a setting in the emulator and
 * compares what comes back. The last tests round-trip builders through decoders and run the
 * decoders alone, with no device.
 */
#include "EmulatorLink.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "device/HidProtocol.h"
#include "device/HidRequests.h"

namespace
{
// Formats count bytes as upper-case two-digit hex separated by single spaces, the form the
// expected strings use.
std::string Hex(const u8* bytes, int count)
{
    std::string out;
    // Room for a space, two digits and the terminator.
    char two[4];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(two, sizeof two, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += two;
    }
    return out;
}

std::string SignatureHex()
{
    // The signature is laid out lowest byte first.
    const u8 bytes[4] = {static_cast<u8>(HID_REQUEST_SIGNATURE), static_cast<u8>(HID_REQUEST_SIGNATURE >> 8),
                         static_cast<u8>(HID_REQUEST_SIGNATURE >> 16), static_cast<u8>(HID_REQUEST_SIGNATURE >> 24)};
    return Hex(bytes, 4);
}
}

using HidRequestsTest = EmulatorLink;

TEST_F(HidRequestsTest, EveryWriteSendsItsCommandReportAndDataBytesExactly)
{
    // In the expected command reports, byte 4 is the direction, byte 5 the type, byte 6 the
    // command and bytes 8 to 11 the index, as the zone row case with index 3, 5 shows.
    struct Case
    {
        const char* what;
        u32 type, command;
        u8 index[4];
        std::function<void(u8*)> build;
        const char* report; // bytes 4-15 of the command report
        const char* data;
    } cases[] = {
        {"active configuration", HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, {}, [](u8* d) { HidMakeByteData(2, d); },
         "00 01 00 00 00 00 00 00 00 00 00 00", "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"global volume", HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, {}, [](u8* d) { HidMakeByteData(9, d); },
         "00 01 01 00 00 00 00 00 00 00 00 00", "09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"device name", HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {},
         [](u8* d) { HidMakeNameData("Stage left\0\0\0\0\0", d); }, "00 01 04 00 00 00 00 00 00 00 00 00",
         "53 74 61 67 65 20 6C 65 66 74 00 00 00 00 00 00"},
        {"hold pedal", HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {}, [](u8* d) { HidMakePedalData(17.0f, 64.0f, 1.0f, d); },
         "00 01 06 00 00 00 00 00 00 00 00 00", "11 40 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"erase", HID_TYPE_GLOBAL, HID_CMD_ERASE_ALL, {}, [](u8* d) { std::memset(d, 0, 16); },
         "00 01 07 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"option flags 52 on, 43 off, 53 on", HID_TYPE_GLOBAL, HID_CMD_FLAGS, {},
         [](u8* d) { HidMakeFlagsData(1.0f, 0.0f, 1.0f, d); }, "00 01 08 00 00 00 00 00 00 00 00 00",
         "00 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00"},
        {"latency test", HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, {}, [](u8* d) { HidMakeByteData(1, d); },
         "00 01 0C 00 00 00 00 00 00 00 00 00", "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"controller message as its integer", HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE, {},
         [](u8* d) { HidMakeByteData(HidIntegerByte(159.9f), d); }, "00 01 0D 00 00 00 00 00 00 00 00 00",
         "9F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"sustain pedal", HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, {}, [](u8* d) { HidMakePedalData(0.0f, 127.0f, 0.0f, d); },
         "00 01 0E 00 00 00 00 00 00 00 00 00", "00 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"instrument of C", HID_TYPE_CONFIG, HID_CFG_INSTRUMENT, {2, 0, 0, 0},
         [](u8* d) { HidMakeByteData(HidIntegerByte(4.0f), d); }, "00 02 00 00 02 00 00 00 00 00 00 00",
         "04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"controller number is command 4", HID_TYPE_CONFIG, HID_CFG_CC_NUMBER, {1, 0, 0, 0},
         [](u8* d) { HidMakeByteData(74, d); }, "00 02 04 00 01 00 00 00 00 00 00 00",
         "4A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"program change is command 5", HID_TYPE_CONFIG, HID_CFG_PROGRAM_CHANGE, {3, 0, 0, 0},
         [](u8* d) { HidMakeByteData(63, d); }, "00 02 05 00 03 00 00 00 00 00 00 00",
         "3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"curve A at device byte 0", HID_TYPE_CONFIG, HID_CFG_CURVE_A, {0, 0, 0, 0}, [](u8* d) { HidMakeCurveData(0, d); },
         "00 02 07 00 00 00 00 00 00 00 00 00", "06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"curve B at device byte 12", HID_TYPE_CONFIG, HID_CFG_CURVE_B, {0, 0, 0, 0}, [](u8* d) { HidMakeCurveData(12, d); },
         "00 02 08 00 00 00 00 00 00 00 00 00", "FA 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"zone row D6", HID_TYPE_ZONE, HID_ZONE_BLOCK, {3, 5, 0, 0},
         [](u8* d) {
             const u8 block[16] = {0x01, 0x24, 0x60, 0xDC, 0, 0, 0, 1, 0x2A, 0x75, 0, 0, 0, 0, 0, 0};
             std::memcpy(d, block, 16);
         },
         "00 03 00 00 03 05 00 00 00 00 00 00", "01 24 60 DC 00 00 00 01 2A 75 00 00 00 00 00 00"},
    };

    auto device = Plug("A");
    FirstRefreshes();
    for (const Case& c : cases)
    {
        device->ClearLog();
        u8 data[16];
        // Any byte a builder leaves unwritten shows up as EE in the comparison.
        std::memset(data, 0xEE, sizeof data);
        c.build(data);
        ASSERT_TRUE(current.Transfer(HID_DIR_WRITE, c.type, c.command, c.index, data)) << c.what;
        // With nothing rejected, a write is exactly two reports: command, then data.
        ASSERT_EQ(device->Reports().size(), 2u) << c.what;
        EXPECT_EQ(Hex(device->Reports()[0].bytes.data(), 16), SignatureHex() + " " + c.report) << c.what;
        EXPECT_EQ(Hex(device->Reports()[1].bytes.data(), 16), c.data) << c.what;
    }
}

TEST_F(HidRequestsTest, ReadsAskWithDirectionOneAndTheirIndexBytes)
{
    auto device = Plug("A");
    FirstRefreshes();
    device->ClearLog();
    const u8 index[4] = {1, 4, 0, 0};
    u8 data[16] = {};
    ASSERT_TRUE(current.Transfer(HID_DIR_READ, HID_TYPE_ZONE, HID_ZONE_BLOCK, index, data));
    // Byte 4 is 01 for a read, and the index bytes 1 and 4 follow at bytes 8 and 9.
    EXPECT_EQ(Hex(device->Reports()[0].bytes.data(), 16), SignatureHex() + " 01 03 00 00 01 04 00 00 00 00 00 00");
    EXPECT_EQ(data[7], 2);
}

TEST_F(HidRequestsTest, EveryReadIsAnsweredAtTheBytesTheCatalogueGivesIt)
{
    struct Case
    {
        const char* what;
        u32 type, command;
        u8 index[4];
        std::function<void(Rq5Emulator&)> store;
        const char* answer;
    } cases[] = {
        {"active configuration", HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, {}, [](Rq5Emulator& d) { d.Settings().activeConfig = 3; },
         "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"global volume", HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, {}, [](Rq5Emulator& d) { d.Settings().globalVolume = 9; },
         "09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"two version triples", HID_TYPE_GLOBAL, HID_CMD_VERSION, {}, [](Rq5Emulator& d) { d.SetVersion({2, 1, 7, 1, 0, 3}); },
         "02 01 07 01 00 03 00 00 00 00 00 00 00 00 00 00"},
        {"device name", HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {},
         [](Rq5Emulator& d) { d.Settings().name = {'S', 't', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'z'}; },
         "53 74 61 67 65 00 00 00 00 00 00 00 00 00 00 7A"},
        {"hold pedal", HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {}, [](Rq5Emulator& d) { d.Settings().holdPedal = {16, 64, 1}; },
         "10 40 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"status word and option flags", HID_TYPE_GLOBAL, HID_CMD_FLAGS, {},
         [](Rq5Emulator& d) {
             // The status word is answered lowest byte first in bytes 0 to 3, ahead of the option
             // flags in byte 4.
             d.SetStatusWord(0x80010034u);
             d.Settings().optionFlags = 5;
         },
         "34 00 01 80 05 00 00 00 00 00 00 00 00 00 00 00"},
        {"unique id in d4-d15", HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID, {},
         [](Rq5Emulator& d) { d.SetUniqueId({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); },
         "00 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"},
        {"latency test", HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, {}, [](Rq5Emulator& d) { d.Settings().latencyTest = 1; },
         "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"controller message", HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE, {},
         [](Rq5Emulator& d) { d.Settings().controllerMessage = 159; }, "9F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"sustain pedal", HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, {}, [](Rq5Emulator& d) { d.Settings().susPedal = {3, 127, 7}; },
         "03 7F 07 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"controller number of D", HID_TYPE_CONFIG, HID_CFG_CC_NUMBER, {3, 0, 0, 0},
         [](Rq5Emulator& d) {
             d.Settings().config[3][HID_CFG_CC_NUMBER] = 74;
             // A program change value is stored in the same configuration, so a read that took the
             // wrong command would answer 0B instead of 4A.
             d.Settings().config[3][HID_CFG_PROGRAM_CHANGE] = 11;
         },
         "4A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"curve A of B as sent", HID_TYPE_CONFIG, HID_CFG_CURVE_A, {1, 0, 0, 0},
         [](Rq5Emulator& d) { d.Settings().config[1][HID_CFG_CURVE_A] = 250; }, "FA 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"zone row B3", HID_TYPE_ZONE, HID_ZONE_BLOCK, {1, 2, 0, 0},
         [](Rq5Emulator& d) {
             d.Settings().zones[1][2] = {0x41, 0x24, 0x60, 0xF4, 0, 0x7F, 9, 36, 0x2A, 0x75, 40, 0, 0, 0, 0, 0};
         },
         "41 24 60 F4 00 7F 09 24 2A 75 28 00 00 00 00 00"},
    };

    auto device = Plug("A");
    FirstRefreshes();
    for (const Case& c : cases)
    {
        // Settings are stored before the log is cleared, so only the read's own reports are
        // counted.
        c.store(*device);
        device->ClearLog();
        u8 data[16];
        std::memset(data, 0xEE, sizeof data);
        ASSERT_TRUE(current.Transfer(HID_DIR_READ, c.type, c.command, c.index, data)) << c.what;
        ASSERT_EQ(device->Reports().size(), 2u) << c.what;
        EXPECT_EQ(device->Reports()[0].bytes[4], HID_DIR_READ) << c.what;
        // All 16 bytes are compared. The name case keeps its z after the zeros, which shows that
        // answers are not cut at a terminator.
        EXPECT_EQ(Hex(data, 16), c.answer) << c.what;
    }
}

TEST_F(HidRequestsTest, WhatTheBuildersWriteReadsBackThroughTheDecoders)
{
    auto device = Plug("A");
    FirstRefreshes();
    // The same index bytes serve both the global and the configuration requests below.
    const u8 config[4] = {2, 0, 0, 0};
    u8 data[16];

    HidMakeFlagsData(1.0f, 0.0f, 1.0f, data);
    ASSERT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_FLAGS, config, data));
    ASSERT_TRUE(current.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_FLAGS, config, data));
    const HidFlagsAnswer flags = HidDecodeFlagsAnswer(data);
    EXPECT_EQ(flags.option0, 1.0f);
    EXPECT_EQ(flags.option1, 0.0f);
    EXPECT_EQ(flags.option2, 1.0f);

    HidMakePedalData(17.0f, 64.0f, 1.0f, data);
    ASSERT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, config, data));
    ASSERT_TRUE(current.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, config, data));
    const HidPedalAnswer pedal = HidDecodePedalAnswer(data);
    EXPECT_EQ(pedal.channel, 17);
    EXPECT_EQ(pedal.controller, 64);
    EXPECT_EQ(pedal.enable, 1.0f);

    // The two ends and the middle of the curve range each go through the sent encoding and back
    // through the decoder.
    for (u8 curve : {u8{0}, u8{6}, u8{12}})
    {
        HidMakeCurveData(curve, data);
        ASSERT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_CONFIG, HID_CFG_CURVE_B, config, data));
        // Clearing the buffer between write and read stops the check from passing on the written
        // bytes left behind.
        std::memset(data, 0xEE, sizeof data);
        ASSERT_TRUE(current.Transfer(HID_DIR_READ, HID_TYPE_CONFIG, HID_CFG_CURVE_B, config, data));
        EXPECT_EQ(HidCurveByteFromAnswer(data), curve);
    }
}

TEST(HidAnswers, AreReadAsTheCatalogueSays)
{
    u8 curve[16] = {250};
    // 250 is -6 as a signed byte and decodes to device byte 12. In the write table the sent byte
    // is 6 minus the device byte: 0 goes out as 06 and 12 as FA.
    EXPECT_EQ(HidCurveByteFromAnswer(curve), 12);

    u8 pedal[16] = {5, 66, 7};
    const HidPedalAnswer p = HidDecodePedalAnswer(pedal);
    EXPECT_EQ(p.channel, 5);
    EXPECT_EQ(p.controller, 66);
    // A nonzero enable byte, here 7, decodes as 1.0.
    EXPECT_EQ(p.enable, 1.0f);

    u8 flags[16] = {0x34, 0x00, 0x00, 0x80, 0x06};
    const HidFlagsAnswer f = HidDecodeFlagsAnswer(flags);
    // Bytes 0 to 3 read lowest first give 0x80000034. Flags byte 6 sets options 1 and 2; bit k is
    // option k, as the 05 written for on, off, on shows.
    EXPECT_EQ(f.status, 0x80000034u);
    EXPECT_EQ(f.option0, 0.0f);
    EXPECT_EQ(f.option1, 1.0f);
    EXPECT_EQ(f.option2, 1.0f);

    u8 id[16] = {9, 9, 9, 9, 0x00, 0x01, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xFF};
    char text[32];
    std::memset(text, 'x', sizeof text);
    // Only bytes 4 to 15 form the identifier; the leading 9s are ignored, and each byte gives two
    // upper-case hex digits.
    HidFormatUniqueId(id, text);
    EXPECT_STREQ(text, "0001ABCDEF102030405060FF");
    // The last byte of the 'x'-filled buffer must also be zero, past the 24 digits and their
    // terminator.
    EXPECT_EQ(text[31], 0);
}

TEST(HidAnswers, IntegersAreTruncatedTowardZeroToTheirLowByte)
{
    // 4.99 truncates to 4, -1.5 to -1 with low byte FF, 256 keeps only its low byte 0, and NaN
    // gives 0.
    EXPECT_EQ(HidIntegerByte(4.99f), 4);
    EXPECT_EQ(HidIntegerByte(-1.5f), 0xFF);
    EXPECT_EQ(HidIntegerByte(256.0f), 0);
    EXPECT_EQ(HidIntegerByte(std::nanf("")), 0);
    u8 data[16];
    HidMakeFlagsData(256.0f, 0.5f, 1.0f, data);
    // Option 0 of 256 becomes byte 0 and leaves bit 0 clear, 0.5 truncates to 0, and 1.0 sets bit
    // 2, giving 4.
    EXPECT_EQ(data[4], 4);
}
