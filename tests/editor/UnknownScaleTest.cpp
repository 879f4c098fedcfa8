/*
 * Seeds row 1 of configuration 2 in the emulator with kDeviceRow before connecting. Each test then
 * edits the row through SendValueChanged and reads the scale bytes, offsets 8 and 9 of the row,
 * back from the emulator or from a saved file. kOtherEdits lists edits that must keep
 * kDeviceScale, and kScaleEdits lists edits that must write the table's bytes. Tests needing a
 * fresh device per case call StartOver first. One test spoils the row's first read so the edit
 * must read the row again, and the last one loads the row from a file.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/DeviceRecords.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// A zone row whose scale bytes hold a mask that no scale of the table has: the
// page shows no scale, and every write or save of the row gives the device's
// bytes back until the user changes the row's scale.
namespace
{
using UnknownScaleTest = EditorFixture;
using Record = std::array<u8, 16>;

// Zone 2 of configuration C: enabled, range 0x6024, channel 4, bend 3, and the
// scale word 0x7123 (mask 0x123 in key 7), delay 12.
constexpr u32 kConfig = 2;
// Row index 1, which the connection report calls zone 2; configuration index 2 is called C.
constexpr u32 kRow = 1;
// Byte 0 is the enable, bytes 1 and 2 the range low byte first, byte 6 the channel, byte 7 the
// bend, bytes 8 and 9 the scale word low byte first and byte 10 the delay.
constexpr Record kDeviceRow = {0x01, 0x24, 0x60, 0, 0, 0, 4, 3, 0x23, 0x71, 12, 0, 0, 0, 0, 0};
// The scale word 0x7123 as stored at offsets 8 and 9 of kDeviceRow, low byte first.
constexpr std::array<u8, 2> kDeviceScale = {0x23, 0x71};
// Major in key 0: the model's scale and key of a row read without a scale it knows.
constexpr std::array<u8, 2> kMajorInC = {0x4A, 0x05};
// The scale bytes written when a scale or a key is chosen without switching the scale on.
constexpr std::array<u8, 2> kNoScale = {0, 0};

// Parameter id of one field of the tested row, from its zone offset.
constexpr u32 Id(u32 offset) { return ZoneParameterIndex(kConfig, kRow, offset); }

std::array<u8, 2> ScaleBytes(Rq5Emulator& device)
{
    const auto& zone = device.Settings().zones[kConfig][kRow];
    // Offsets 8 and 9 of the emulator's copy of the row.
    return {zone[8], zone[9]};
}

std::vector<u8> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty vector, which the later size
    // assertion catches.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One value change: the trace label, the parameter id, and the integer and float forms passed to
// SendValueChanged.
struct Edit
{
    const char* what;
    u32 id;
    i32 value;
    f32 fvalue;
};

// Edits of the row that leave its scale alone.
const Edit kOtherEdits[] = {
    {"channel", Id(ZONE_CHANNEL), 9, 9.0f},
    {"transposition", Id(ZONE_TRANSPOSE), 0, 40.0f / 72.0f},
    {"enable", Id(ZONE_ENABLE), 0, 0.0f},
    {"mode", Id(ZONE_MODE), 1, 1.0f},
    {"note delay", Id(ZONE_NOTE_DELAY), 30, 30.0f},
};

// A scale edit and the two scale bytes the row must hold after it.
struct ScaleEdit
{
    Edit edit;
    std::array<u8, 2> written;
};

// The user's change of the scale itself, and what the row's scale bytes are then.
const ScaleEdit kScaleEdits[] = {
    {{"scale switched on", Id(ZONE_SCALE_ENABLE), 1, 1.0f}, kMajorInC},
    {{"scale chosen", Id(ZONE_SCALE), 20, 20.0f}, kNoScale},
    {{"key chosen", Id(ZONE_KEY), 3, 3.0f}, kNoScale},
};
}

TEST_F(UnknownScaleTest, EveryWriteOfTheRowGivesTheDevicesScaleBytesBackWhileTheUserLeavesTheScaleAlone)
{
    auto device = Plug("RQ5-0001");
    device->Settings().zones[kConfig][kRow] = kDeviceRow;
    OpenConnected();
    PARAMETER_TABLE* table = Process().GetParameterTable();
    // No table scale matches the row's mask, so the scale-enable parameter reads 0.
    EXPECT_EQ(table->GetByte(Id(ZONE_SCALE_ENABLE)), 0) << "the page shows no scale";

    for (const Edit& e : kOtherEdits)
    {
        SCOPED_TRACE(e.what);
        // Each edit must add exactly one write to the count taken before it.
        const size_t writes = Writes(*device);
        SendValueChanged(e.id, e.value, e.fvalue);
        EXPECT_EQ(Writes(*device), writes + 1);
        EXPECT_EQ(ScaleBytes(*device), kDeviceScale);
    }
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(UnknownScaleTest, OnceTheUserChangesTheScaleEnableScaleOrKeyTheRowWritesTheTablesValue)
{
    for (const ScaleEdit& c : kScaleEdits)
    {
        SCOPED_TRACE(c.edit.what);
        // Every case needs the device's original bytes, so the fixture is reset and the row seeded
        // again before connecting.
        StartOver();
        auto device = Plug("RQ5-0001");
        device->Settings().zones[kConfig][kRow] = kDeviceRow;
        OpenConnected();

        SendValueChanged(c.edit.id, c.edit.value, c.edit.fvalue);
        EXPECT_EQ(ScaleBytes(*device), c.written);
        // A later channel edit to 9 must keep the table's bytes and still land at offset 6 of the
        // row.
        SendValueChanged(Id(ZONE_CHANNEL), 9, 9.0f);
        EXPECT_EQ(ScaleBytes(*device), c.written) << "a later edit of another field";
        EXPECT_EQ(device->Settings().zones[kConfig][kRow][6], 9);
    }
}

TEST_F(UnknownScaleTest, AnEditThatReadsTheRowAgainFirstKeepsTheBytesOrWritesTheUsersScale)
{
    struct Case
    {
        Edit edit;
        std::array<u8, 2> written;
    };
    const Case cases[] = {
        {kOtherEdits[0], kDeviceScale},
        {kScaleEdits[0].edit, kScaleEdits[0].written},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edit.what);
        StartOver();
        auto device = Plug("RQ5-0001");
        device->Settings().zones[kConfig][kRow] = kDeviceRow;
        // The first read of the row fails: the edit reads it again before it writes.
        device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {kConfig, kRow, 0, 0}, 3, -1);
        OpenConnected();
        // The failed read leaves the row unknown, and exactly one connection report naming the
        // zone is expected before the edit.
        ASSERT_FALSE(Process().IsRecordKnown(ZoneRecord(kConfig, kRow)));
        const std::string report = DeviceRecords::ConnectionReport("The settings of zone 2 of configuration C");
        EXPECT_EQ(DeviceRecords::Take(alerts.errors), std::vector<std::string>{report});

        SendValueChanged(c.edit.id, c.edit.value, c.edit.fvalue);

        EXPECT_EQ(ScaleBytes(*device), c.written);
        EXPECT_EQ(device->Settings().zones[kConfig][kRow][1], 0x24) << "the rest of the row is the device's";
        EXPECT_TRUE(alerts.errors.empty());
    }
}

TEST_F(UnknownScaleTest, SettingsFilesSavedFromTheRowKeepItsScaleBytesUntilTheUserChangesTheScale)
{
    auto device = Plug("RQ5-0001");
    device->Settings().zones[kConfig][kRow] = kDeviceRow;
    OpenConnected();
    // Offsets of the scale bytes in each file. The all-settings file has 16 and 61 bytes before
    // the zones, then 16 bytes per row at 6 rows per configuration: row 1 of configuration 2
    // starts at 16 + 61 + 16 × 13 = 285, so its scale is at 293. The MIDI file has 16 bytes before
    // its rows: 16 + 16 + 8 = 40.
    const size_t allOffset = 16 + 61 + 16 * (6 * kConfig + kRow) + 8;
    const size_t midiOffset = 16 + 16 * kRow + 8;
    struct Save
    {
        const char* name;
        i32 view;
        size_t offset;
    };
    // View 0 saves the all-settings file, view 3 a MIDI configuration file.
    const Save saves[] = {{"all.Rq5_all", 0, allOffset}, {"c.Rq5_midi", 3, midiOffset}};

    for (const auto& [expected, tag] :
         {std::pair{kDeviceScale, "as read"}, std::pair{kMajorInC, "after the scale was switched on"}})
    {
        SCOPED_TRACE(tag);
        // The second pass switches the scale on before saving, after which both files must hold
        // kMajorInC.
        if (expected == kMajorInC)
            SendValueChanged(Id(ZONE_SCALE_ENABLE), 1, 1.0f);
        for (const Save& s : saves)
        {
            SCOPED_TRACE(s.name);
            // The tag is part of each file name, so the two passes write separate files.
            const std::string path = home + "/" + tag + s.name;
            saveChoices = {path};
            // The view selector gets the view index as an integer and as the index over 5.
            SendValueChanged(CCID_VIEW_SELECTOR, s.view, s.view / 5.0f);
            SendValueChanged(CCID_SAVE, 1, 1.0f);
            const std::vector<u8> file = FileBytes(path);
            ASSERT_GT(file.size(), s.offset + 1);
            EXPECT_EQ((std::array<u8, 2>{file[s.offset], file[s.offset + 1]}), expected);
        }
    }
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(UnknownScaleTest, ARowLoadedFromAFileIsSentWithItsScaleBytesAsTheFileHoldsThem)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    const std::string path = home + "/c.Rq5_midi";
    // The file holds kDeviceRow, and loading it must send that row unchanged to all six rows of
    // configuration 2.
    DeviceRecords::WriteMidiConfigFile(path, kDeviceRow);
    openChoices = {path};

    // 0.6 is view 3 over 5, the MIDI configuration view the load works on.
    SendValueChanged(CCID_VIEW_SELECTOR, 3, 0.6f);
    SendValueChanged(CCID_LOAD, 1, 1.0f);

    for (u32 r = 0; r < 6; ++r)
        EXPECT_EQ(device->Settings().zones[kConfig][r], kDeviceRow) << "row " << r;
    // The loaded row still has no known scale, so the page shows the scale off.
    EXPECT_EQ(Process().GetParameterTable()->GetByte(Id(ZONE_SCALE_ENABLE)), 0);
}
