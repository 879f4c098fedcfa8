/*
 * Exercises the settings file format byte for byte: the writer's all-settings and
 * single-configuration output, and the reader and apply steps on crafted files of every version.
 * ReadAndApply is the path under test: SettingsFileRead parses the bytes for a target, and only an
 * accepted result goes on to SettingsFileApply. Builders such as AllV4, AllV1 and MidiV4 lay out
 * bodies at each version's offsets and wrap them with File. The FileCase table pairs each file
 * with the result it must get and a check that compares the loaded model against a fresh one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "device/SettingsFileApply.h"
#include "device/SettingsFileReader.h"
#include "device/SettingsFileWriter.h"
#include "tests/device/SettingsFileModel.h"
#include "toolkit/params/PARAMETER_TABLE.h"

using namespace settings_file_test;

namespace
{
// Because the apply step runs only on kAccepted, a refused file must leave the process exactly as
// a fresh Model has it, which kNothingApplied checks.
SettingsFileResult ReadAndApply(const std::vector<u8>& bytes, u32 target, Rq5Process& process)
{
    SettingsFileContent content;
    const SettingsFileResult result = SettingsFileRead(bytes.data(), bytes.size(), target, content);
    if (result == SettingsFileResult::kAccepted)
        SettingsFileApply(content, target, process);
    return result;
}

std::vector<u8> Record(u32 n)
{
    std::vector<u8> out(ZONE_BLOCK_SIZE);
    DistinctRecord(n, out.data());
    return out;
}

std::vector<u8> Encoded(Rq5Process& process, u32 config, u32 row)
{
    std::vector<u8> out(ZONE_BLOCK_SIZE);
    process.EncodeBlock(config, row, out.data());
    return out;
}

// The vector is taken by value, so cutting it leaves the caller's copy whole.
std::vector<u8> Truncated(std::vector<u8> bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}
}

TEST(SettingsFileBytes, AnAllSettingsFileSavedAndLoadedBackRestoresEveryStoredParameter)
{
    Model saved;
    FillDistinct(saved.process);
    const std::vector<u8> file = SettingsFileWriteAllSettings(saved.process);

    // 473 bytes is the 16-byte header plus the 457-byte version 4 body.
    ASSERT_EQ(file.size(), 473u);
    EXPECT_EQ(0, std::memcmp(file.data(), "QUOBRA-a", 8));
    // Bytes 8 to 11 hold the magic number and bytes 12 to 15 the version, 4, lowest byte first.
    // The refusal cases later change byte 8, byte 12 or byte 13 to reach the wrong-magic, version
    // and above-255 results.
    const std::vector<u8> magicAndVersion = {0xCD, 0x8B, 0xAF, 0xBC, 0x04, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<u8>(file.begin() + 8, file.begin() + 16), magicAndVersion);

    Model loaded;
    // The second argument gives loaded a different distinct fill, so every stored setting differs
    // from saved before the load, and any setting the apply skips shows up as a difference.
    FillDistinct(loaded.process, true);
    std::vector<u32> storedBefore;
    for (u32 i : Differences(saved.process, loaded.process))
        if (IsStored(i))
            storedBefore.push_back(i);
    // 4 × 9 + 11 + 24 × 16 = 431: nine per configuration, eleven others, and sixteen for each of
    // the 24 zone rows.
    ASSERT_EQ(storedBefore.size(), 4u * 9 + 11 + 24 * 16) << "every stored setting starts out different";
    // These four settings are not stored in the file; they are set to odd values here and must
    // come through the load unchanged.
    loaded.T().SetValue(PARAM_ACTIVE_CONFIG, 2.0f / 3.0f);
    loaded.T().SetValue(PARAM_LATENCY_TEST, 1.0f);
    loaded.T().SetValue(PARAM_DEVICE_SELECT, 5.0f);
    loaded.T().SetData(PARAM_DEVICE_NAME, "kept name bytes!");
    ASSERT_EQ(ReadAndApply(file, 0, loaded.process), SettingsFileResult::kAccepted);

    // A row whose scale is off does not carry its scale and key.
    auto carried = [&](u32 i) {
        // Zone parameters sit in rows of 16 starting at PARAM_ZONE_BASE, so (i - PARAM_ZONE_BASE)
        // % 16 is the slot within the row. Anything outside the scale and key slots is always
        // expected back.
        if (i < PARAM_ZONE_BASE || ((i - PARAM_ZONE_BASE) % 16 != ZONE_SCALE && (i - PARAM_ZONE_BASE) % 16 != ZONE_KEY))
            return true;
        // Subtracting the slot gives the row's first index, and adding ZONE_SCALE_ENABLE reads
        // that row's scale switch in the saved model.
        return saved.T().GetValue(i - (i - PARAM_ZONE_BASE) % 16 + ZONE_SCALE_ENABLE) != 0.0f;
    };
    std::vector<u32> lost;
    for (u32 i : Differences(saved.process, loaded.process))
        if (IsStored(i) && carried(i))
            lost.push_back(i);
    EXPECT_TRUE(lost.empty()) << "not restored: " << Names(lost);
    EXPECT_EQ(loaded.T().GetValue(PARAM_ACTIVE_CONFIG), 2.0f / 3.0f);
    EXPECT_EQ(loaded.T().GetValue(PARAM_LATENCY_TEST), 1.0f);
    EXPECT_EQ(loaded.T().GetValue(PARAM_DEVICE_SELECT), 5.0f);
    EXPECT_EQ(0, std::memcmp(loaded.T().GetData(PARAM_DEVICE_NAME), "kept name bytes!", 16));
}

TEST(SettingsFileBytes, AnAllSettingsBodyPutsEachValueInItsPlaceAndZeroElsewhere)
{
    Model model;
    FillDistinct(model.process);
    // The distinct fill turns all three flags on (byte 7). Clearing option 1 makes the flag byte
    // 5, so a bit written in the wrong position would show.
    model.T().SetValue(PARAM_GLOBAL_OPTION_1, 0.0f);
    const std::vector<u8> file = SettingsFileWriteAllSettings(model.process);
    const u8* body = file.data() + 16;

    // Expected layout of the 457 bytes: volume at 0, a 12-byte slot per configuration at 1 + 12k
    // holding nine bytes, pedals at 49, the 24 records at 61 + 16n, flags at 449 and the
    // controller message at 453. Every other byte stays zero.
    std::vector<u8> expected(457, 0);
    expected[0] = 7;
    for (u32 k = 0; k < 4; ++k)
    {
        // Curve B is 6 - (12 - k), a negative number kept as its 8-bit pattern: for k = 0 it is
        // -6, written as 250.
        const u8 block[9] = {static_cast<u8>(k + 1), 1, static_cast<u8>(3 - k % 3), 1,
                             static_cast<u8>(10 + 30 * k), static_cast<u8>(100 + k), static_cast<u8>(5 + 40 * k),
                             static_cast<u8>(6 - k), static_cast<u8>(6 - (12 - k))};
        std::memcpy(&expected[1 + 12 * k], block, sizeof block);
        for (u32 r = 0; r < 6; ++r)
            std::memcpy(&expected[61 + 16 * (6 * k + r)], Record(6 * k + r).data(), 16);
    }
    const u8 pedals[7] = {17, 64, 1, 0, 3, 66, 1};
    std::memcpy(&expected[49], pedals, sizeof pedals);
    expected[449] = 5; // options 52 and 53 on, 43 off
    expected[453] = 150;

    EXPECT_EQ(std::vector<u8>(body, body + 457), expected);
}

TEST(SettingsFileBytes, AConfigurationFileHoldsTheSixRecordsOfThatConfiguration)
{
    Model model;
    FillDistinct(model.process);
    const std::vector<u8> file = SettingsFileWriteMidiConfig(model.process, 2);

    // 112 bytes is the 16-byte header plus six 16-byte records.
    ASSERT_EQ(file.size(), 112u);
    EXPECT_EQ(std::vector<u8>(file.begin(), file.begin() + 16), Header("QUOBRA-m", 4));
    for (u32 r = 0; r < 6; ++r)
    {
        const std::vector<u8> record(file.begin() + 16 + 16 * r, file.begin() + 32 + 16 * r);
        EXPECT_EQ(record, Encoded(model.process, 2, r)) << "row " << r;
        // Configuration 2's rows are records 12 to 17 of the distinct fill.
        EXPECT_EQ(record, Record(12 + r)) << "row " << r;
    }
}

namespace
{
using Check = std::function<void(Model& model, const Model& fresh)>;

// One table row: the file's bytes, the load target (0 for all settings, 1 to 4 for configurations
// A to D), the result SettingsFileRead must return, and a check run afterwards.
struct FileCase
{
    const char* name;
    std::vector<u8> bytes;
    u32 target;
    SettingsFileResult result;
    Check check;
};

// The optional edit runs on the zeroed body before File adds the header, so a case can set single
// bytes at body offsets.
std::vector<u8> AllV4(std::function<void(std::vector<u8>&)> edit = nullptr)
{
    std::vector<u8> body(457, 0);
    if (edit)
        edit(body);
    return File("QUOBRA-a", 4, body);
}

// Version 3's body is 453 bytes, four fewer than version 4, and ends before the controller message
// offset. Byte 0 is the volume, and byte 1 + 5 is the configuration A byte the check reads as its
// CC number.
std::vector<u8> AllV3()
{
    std::vector<u8> body(453, 0);
    body[0] = 5;
    body[1 + 5] = 77;
    return File("QUOBRA-a", 3, body);
}

// Version 2 uses 8-byte configuration blocks at 1 + 8k, a 12-byte pedal area at 33, full 16-byte
// records at 45 + 16n, and the flag byte at 433: 437 bytes in all.
std::vector<u8> AllV2()
{
    std::vector<u8> body(437, 0);
    body[0] = 2;
    for (u32 k = 0; k < 4; ++k)
    {
        const u8 block[8] = {static_cast<u8>(k), 1, 2, 1, 50, 99, 20, 1};
        std::memcpy(&body[1 + 8 * k], block, sizeof block);
    }
    const u8 pedals[12] = {9, 10, 1, 0, 11, 12, 1, 0, 0, 0, 0, 0};
    std::memcpy(&body[33], pedals, sizeof pedals);
    for (u32 n = 0; n < 24; ++n)
        std::memcpy(&body[45 + 16 * n], Record(n).data(), 16);
    body[429 + 4] = 5;
    return File("QUOBRA-a", 2, body);
}

// Version 1 uses 4-byte configuration blocks at 1 + 4k, 4 pedal bytes at 17, only the first 8
// bytes of each record at 21 + 8n, and flags at 217: 221 bytes in all.
std::vector<u8> AllV1()
{
    std::vector<u8> body(221, 0);
    body[0] = 3;
    const u8 instrument[4] = {3, 1, 3, 0};
    const u8 ccEnable[4] = {0, 0, 1, 1};
    for (u32 k = 0; k < 4; ++k)
    {
        const u8 block[4] = {instrument[k], 1, 2, ccEnable[k]};
        std::memcpy(&body[1 + 4 * k], block, sizeof block);
    }
    const u8 pedals[4] = {9, 10, 1, 0};
    std::memcpy(&body[17], pedals, sizeof pedals);
    for (u32 n = 0; n < 24; ++n)
        std::memcpy(&body[21 + 8 * n], Record(n).data(), 8);
    body[213 + 4] = 2;
    return File("QUOBRA-a", 1, body);
}

// A version 4 configuration body is six full records back to back, 96 bytes.
std::vector<u8> MidiV4()
{
    std::vector<u8> body;
    for (u32 r = 0; r < 6; ++r)
    {
        const std::vector<u8> record = Record(r);
        body.insert(body.end(), record.begin(), record.end());
    }
    return File("QUOBRA-m", 4, body);
}

// Version 1 keeps only the first 8 bytes of each record, 48 bytes in all.
std::vector<u8> MidiV1()
{
    std::vector<u8> body;
    for (u32 r = 0; r < 6; ++r)
    {
        const std::vector<u8> record = Record(r);
        body.insert(body.end(), record.begin(), record.begin() + 8);
    }
    return File("QUOBRA-m", 1, body);
}

std::vector<u8> WithVersion(std::vector<u8> bytes, u32 version)
{
    // Only the lowest of the four version bytes is set.
    bytes[12] = static_cast<u8>(version);
    return bytes;
}

void ExpectOnlyConfigurationRowsChanged(Model& model, const Model& fresh, u32 config)
{
    // Differences takes non-const processes, hence the const_cast on the untouched fresh model.
    for (u32 i : Differences(model.process, const_cast<Rq5Process&>(fresh.process)))
    {
        // Allowed indices run from the configuration's row 0, slot 0 to its row 5, slot 15.
        EXPECT_GE(i, ZoneParameterIndex(config, 0, 0)) << "index " << i;
        EXPECT_LE(i, ZoneParameterIndex(config, 5, 15)) << "index " << i;
    }
}

const Check kNothingApplied = [](Model& model, const Model& fresh) {
    const std::vector<u32> changed = Differences(model.process, const_cast<Rq5Process&>(fresh.process));
    EXPECT_TRUE(changed.empty()) << "changed: " << Names(changed);
};

std::vector<FileCase> Cases()
{
    using R = SettingsFileResult;
    // Refusals come first, and each must change nothing. A truncation one byte below a version's
    // size is refused, which pins each size: 457, 453, 437 and 221 for all settings, and 96 and 48
    // for a configuration.
    return {
        {"an empty file", {}, 0, R::kShortHeader, kNothingApplied},
        {"a 15-byte header", Truncated(AllV4(), 15), 0, R::kShortHeader, kNothingApplied},
        {"a wrong magic number", [] { auto b = AllV4(); b[8] = 0xCE; return b; }(), 0, R::kWrongMagic,
         kNothingApplied},
        {"an unknown tag", [] { auto b = AllV4(); b[7] = 'x'; return b; }(), 0, R::kUnknownTag, kNothingApplied},
        {"all settings, version 0", WithVersion(AllV4(), 0), 0, R::kVersionZero, kNothingApplied},
        {"all settings, version 5", WithVersion(AllV4(), 5), 0, R::kVersionTooNew, kNothingApplied},
        {"all settings, version 5 with a configuration target", WithVersion(AllV4(), 5), 2, R::kVersionTooNew,
         kNothingApplied},
        {"all settings, version above 255", [] { auto b = AllV4(); b[13] = 1; return b; }(), 0, R::kVersionTooNew,
         kNothingApplied},
        {"configuration, version 0", WithVersion(MidiV4(), 0), 1, R::kVersionZero, kNothingApplied},
        {"configuration, version 5", WithVersion(MidiV4(), 5), 1, R::kVersionTooNew, kNothingApplied},
        {"configuration file with the all-settings target", MidiV4(), 0, R::kWrongTarget, kNothingApplied},
        {"configuration file with a target past configuration D", MidiV4(), 5, R::kWrongTarget, kNothingApplied},
        {"all settings, version 4 ending after 300 body bytes", Truncated(AllV4(), 16 + 300), 0, R::kShortBody,
         kNothingApplied},
        {"all settings, version 4 one byte short", Truncated(AllV4(), 16 + 456), 0, R::kShortBody, kNothingApplied},
        {"all settings, version 3 one byte short", Truncated(AllV3(), 16 + 452), 0, R::kShortBody, kNothingApplied},
        {"all settings, version 2 one byte short", Truncated(AllV2(), 16 + 436), 0, R::kShortBody, kNothingApplied},
        {"all settings, version 1 one byte short", Truncated(AllV1(), 16 + 220), 0, R::kShortBody, kNothingApplied},
        {"all settings, header only", Truncated(AllV4(), 16), 0, R::kShortBody, kNothingApplied},
        {"configuration, version 4 one byte short", Truncated(MidiV4(), 16 + 95), 1, R::kShortBody,
         kNothingApplied},
        {"configuration, version 2 with only 48 body bytes", Truncated(WithVersion(MidiV4(), 2), 16 + 48), 1,
         R::kShortBody, kNothingApplied},
        {"configuration, version 1 one byte short", Truncated(MidiV1(), 16 + 47), 1, R::kShortBody,
         kNothingApplied},

        {"all settings with a configuration target", AllV4([](std::vector<u8>& b) { b[453] = 42; }), 3,
         R::kAccepted,
         [](Model& m, const Model&) { EXPECT_EQ(m.T().GetValue(PARAM_CONTROLLER_MESSAGE), 42.0f); }},
        {"curve bytes 0, 6 and 250 of version 4",
         AllV4([](std::vector<u8>& b) { b[1 + 7] = 0; b[1 + 8] = 6; b[13 + 7] = 250; }), 0, R::kAccepted,
         [](Model& m, const Model&) {
             // Byte 1 + 7 is configuration A's curve A and 1 + 8 its curve B; 13 + 7 is
             // configuration B's curve A, one 12-byte slot later.
             EXPECT_EQ(m.T().GetValue(PARAM_CURVE_A), 0.5f) << "0 in the file is linear";
             EXPECT_EQ(m.T().GetValue(PARAM_CURVE_B), 0.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_CURVE_A + 1), 1.0f) << "6 - 250 in 8 bits is 12";
         }},
        {"flag bits 0, 1, 2 of version 4", AllV4([](std::vector<u8>& b) { b[449] = 2; }), 0, R::kAccepted,
         [](Model& m, const Model&) {
             // Flag byte 2 sets only bit 1, so only option 1 reads as on.
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_0), 0.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_1), 1.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_2), 0.0f);
         }},
        {"pedal enables as any non-zero byte", AllV4([](std::vector<u8>& b) { b[51] = 9; b[55] = 200; }), 0,
         R::kAccepted,
         [](Model& m, const Model&) {
             // Bytes 51 and 55 are the third bytes of the hold group at 49 and the sustain group
             // at 53; both 9 and 200 must read as on.
             EXPECT_EQ(m.T().GetValue(PARAM_HOLD_ENABLE), 1.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_ENABLE), 1.0f);
         }},
        {"a note delay past the last step", AllV4([](std::vector<u8>& b) { b[61 + 16 * 7 + 10] = 255; }), 0,
         R::kAccepted,
         [](Model& m, const Model&) { EXPECT_EQ(m.T().GetValue(ZoneParameterIndex(1, 1, ZONE_NOTE_DELAY)), 249.0f); }},
        {"version 4 with bytes after its body", [] { auto b = AllV4(); b.push_back(0xFF); return b; }(), 0,
         R::kAccepted, [](Model& m, const Model&) { EXPECT_EQ(m.T().GetValue(PARAM_CONTROLLER_MESSAGE), 0.0f); }},
        {"version 3", AllV3(), 0, R::kAccepted,
         [](Model& m, const Model&) {
             // Version 3 ends before the controller message offset, yet its load is expected to
             // set 129 there. The next case shows that extra bytes after the body do not change
             // this.
             EXPECT_EQ(m.T().GetValue(PARAM_CONTROLLER_MESSAGE), 129.0f);
             EXPECT_EQ(m.T().GetInt(PARAM_GLOBAL_VOLUME), 5);
             EXPECT_EQ(m.T().GetValue(PARAM_CC_NUMBER), 77.0f);
         }},
        {"version 3 followed by a controller message byte",
         [] { auto b = AllV3(); b.insert(b.end(), {7, 0, 0, 0}); return b; }(), 0, R::kAccepted,
         [](Model& m, const Model&) { EXPECT_EQ(m.T().GetValue(PARAM_CONTROLLER_MESSAGE), 129.0f); }},
        {"version 2", AllV2(), 0, R::kAccepted,
         [](Model& m, const Model&) {
             // The checks tie the version 2 block {k, 1, 2, 1, 50, 99, 20, 1} to its parameters:
             // instrument k, CC number 2, program change 50 and velocity filter 20.
             EXPECT_EQ(m.T().GetInt(PARAM_GLOBAL_VOLUME), 2);
             for (u32 k = 0; k < 4; ++k)
             {
                 EXPECT_EQ(m.T().GetValue(PARAM_INSTRUMENT + k), static_cast<f32>(k));
                 EXPECT_EQ(m.T().GetValue(PARAM_CC_NUMBER + k), 2.0f) << "configuration " << k;
                 EXPECT_EQ(m.T().GetValue(PARAM_CURVE_B + k), 0.5f) << "curve B linear, configuration " << k;
                 EXPECT_EQ(m.T().GetValue(PARAM_CURVE_A + k), 5.0f / 12.0f);
                 EXPECT_EQ(m.T().GetByte(PARAM_PROGRAM_CHANGE + k), 50);
                 EXPECT_EQ(m.T().GetByte(PARAM_VELOCITY_FILTER + k), 20);
                 for (u32 r = 0; r < 6; ++r)
                     EXPECT_EQ(Encoded(m.process, k, r), Record(6 * k + r)) << "row " << k << "/" << r;
             }
             // The pedal area {9, 10, 1, 0, 11, 12, 1, 0, ...} gives hold channel and CC 9 and 10,
             // then sustain channel and CC 11 and 12.
             EXPECT_EQ(m.T().GetValue(PARAM_HOLD_CHANNEL), 9.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_HOLD_CC), 10.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_CHANNEL), 11.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_CC), 12.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_ENABLE), 1.0f);
             // Flag byte 5 turns on options 0 and 2 and leaves option 1 off.
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_0), 1.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_1), 0.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_2), 1.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_CONTROLLER_MESSAGE), 0.0f);
         }},
        {"version 1", AllV1(), 0, R::kAccepted,
         [](Model& m, const Model&) {
             // Version 1 blocks hold four bytes each. The program change, CC number, velocity
             // filter and curve values checked below are the same fixed values for all four
             // configurations.
             EXPECT_EQ(m.T().GetInt(PARAM_GLOBAL_VOLUME), 3);
             const f32 ccEnable[4] = {1.0f, 0.0f, 1.0f, 1.0f};
             for (u32 k = 0; k < 4; ++k)
             {
                 EXPECT_EQ(m.T().GetValue(PARAM_CC_ENABLE + k), ccEnable[k]) << "configuration " << k;
                 EXPECT_EQ(m.T().GetValue(PARAM_CONFIG_OPTION + k), 1.0f);
                 EXPECT_EQ(m.T().GetValue(PARAM_CONFIG_CHOICE + k), 2.0f / 3.0f);
                 EXPECT_EQ(m.T().GetValue(PARAM_PROGRAM_CHANGE + k), 0.0f);
                 EXPECT_EQ(m.T().GetValue(PARAM_CC_NUMBER + k), 0.0f);
                 EXPECT_EQ(m.T().GetValue(PARAM_VELOCITY_FILTER + k), 0.0f);
                 EXPECT_EQ(m.T().GetValue(PARAM_CURVE_A + k), 0.5f);
                 EXPECT_EQ(m.T().GetValue(PARAM_CURVE_B + k), 0.5f);
                 for (u32 r = 0; r < 6; ++r)
                 {
                     // Version 1 carries only the first 8 record bytes, so the rest of each row
                     // must encode as zero and its scale switch stays off.
                     std::vector<u8> expected = Record(6 * k + r);
                     std::fill(expected.begin() + 8, expected.end(), 0);
                     EXPECT_EQ(Encoded(m.process, k, r), expected) << "row " << k << "/" << r;
                     EXPECT_EQ(m.T().GetValue(ZoneParameterIndex(k, r, ZONE_SCALE_ENABLE)), 0.0f);
                 }
             }
             // The four pedal bytes {9, 10, 1, 0} fill only the hold group; the sustain values are
             // expected at zero.
             EXPECT_EQ(m.T().GetValue(PARAM_HOLD_CHANNEL), 9.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_HOLD_ENABLE), 1.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_CHANNEL), 0.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_CC), 0.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_SUS_ENABLE), 0.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_0), 0.0f);
             // Flag byte 2 turns on option 1 only.
             EXPECT_EQ(m.T().GetValue(PARAM_GLOBAL_OPTION_1), 1.0f);
             EXPECT_EQ(m.T().GetValue(PARAM_CONTROLLER_MESSAGE), 0.0f);
         }},
        {"configuration, version 4, into D", MidiV4(), 4, R::kAccepted,
         [](Model& m, const Model& fresh) {
             for (u32 r = 0; r < 6; ++r)
                 EXPECT_EQ(Encoded(m.process, 3, r), Record(r)) << "row " << r;
             // Target 4 loads into configuration index 3 and must leave every parameter outside
             // its rows alone.
             ExpectOnlyConfigurationRowsChanged(m, fresh, 3);
         }},
        {"configuration, version 2, into A", WithVersion(MidiV4(), 2), 1, R::kAccepted,
         [](Model& m, const Model& fresh) {
             for (u32 r = 0; r < 6; ++r)
                 EXPECT_EQ(Encoded(m.process, 0, r), Record(r)) << "row " << r;
             ExpectOnlyConfigurationRowsChanged(m, fresh, 0);
         }},
        {"configuration, version 1, into B", MidiV1(), 2, R::kAccepted,
         [](Model& m, const Model& fresh) {
             for (u32 r = 0; r < 6; ++r)
             {
                 std::vector<u8> expected = Record(r);
                 std::fill(expected.begin() + 8, expected.end(), 0);
                 EXPECT_EQ(Encoded(m.process, 1, r), expected) << "row " << r;
                 EXPECT_EQ(m.T().GetValue(ZoneParameterIndex(1, r, ZONE_SCALE_ENABLE)), 0.0f);
                 // Note delay is byte 10 of a record, beyond the 8 bytes that version 1 keeps, so
                 // it reads zero.
                 EXPECT_EQ(m.T().GetValue(ZoneParameterIndex(1, r, ZONE_NOTE_DELAY)), 0.0f);
             }
             ExpectOnlyConfigurationRowsChanged(m, fresh, 1);
         }},
    };
}
}

TEST(SettingsFileBytes, EveryKindOfFileIsAcceptedOrRefusedAsItsBytesSay)
{
    for (const FileCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh pair of models, so one case's apply never carries into the
        // next.
        Model fresh;
        Model model;
        EXPECT_EQ(ReadAndApply(c.bytes, c.target, model.process), c.result);
        c.check(model, fresh);
    }
}
