#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/SettingsFileLayout.h"
#include "tests/editor/support/DeviceRecords.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CControl.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
using EditorUnreadRecordsTest = EditorFixture;
using namespace DeviceRecords;

// Enabled in scale mode, range 0x6024, transposition -12, second range 0x4830,
// channel 9, bend 13, Lydian in key 7, delay 40: every field other than zero.
constexpr Record kDeviceRow = {0x05, 0x24, 0x60, 0xF4, 0x30, 0x48, 9, 13, 0x2A, 0x75, 40, 0, 0, 0, 0, 0};
// What the other device holds in the same row.
constexpr Record kOtherRow = {0x41, 0x30, 0x50, 0x02, 0, 0, 2, 3, 0, 0, 8, 0, 0, 0, 0, 0};

constexpr u32 kChannelA1 = ZoneParameterIndex(0, 0, ZONE_CHANNEL);
constexpr Index kRowA1{0, 0, 0, 0};

constexpr int kEveryRead = 1000;

Record WithChannel(Record record, u8 channel)
{
    record[6] = channel;
    return record;
}

Record Row(Rq5Emulator& device, u32 config, u32 row)
{
    const auto& zone = device.Settings().zones[config][row];
    Record out{};
    std::copy(zone.begin(), zone.end(), out.begin());
    return out;
}

std::vector<u8> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}

TEST_F(EditorUnreadRecordsTest, AnEditAfterTheFirstConnectionsRowReadFailedKeepsEveryOtherFieldOfTheDevicesRow)
{
    auto device = Plug("RQ5-0001");
    SetRow(*device, 0, 0, kDeviceRow);
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, kRowA1, kOneFailedRead, kFails);
    OpenConnected();
    ASSERT_FALSE(Process().IsRecordKnown(ZoneRecord(0, 0)));
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 1 of configuration A")});

    SendValueChanged(kChannelA1, 3, 3.0f);

    EXPECT_EQ(Row(*device, 0, 0), WithChannel(kDeviceRow, 3));
    EXPECT_TRUE(alerts.errors.empty());
    Record model{};
    Process().EncodeBlock(0, 0, model.data());
    EXPECT_EQ(model, WithChannel(kDeviceRow, 3)) << "the page shows what the device now holds";
}

TEST_F(EditorUnreadRecordsTest, AnEditAfterASwitchWhoseReadOfTheRecordFailedKeepsTheNewDevicesOtherValues)
{
    struct Case
    {
        const char* what;
        const char* names;
        u8 type;
        u16 command;
        Index index;
        u32 id;
        f32 fvalue;
        std::function<void(Rq5EmulatorSettings&)> fillNew;
        std::function<void(Rq5EmulatorSettings&)> fillOld;
        std::function<void(const Rq5EmulatorSettings&)> check;
    };
    const Case cases[] = {
        {"zone row", "The settings of zone 1 of configuration A", HID_TYPE_ZONE, HID_ZONE_BLOCK, kRowA1, kChannelA1,
         3.0f,
         [](Rq5EmulatorSettings& s) { std::copy(kDeviceRow.begin(), kDeviceRow.end(), s.zones[0][0].begin()); },
         [](Rq5EmulatorSettings& s) { std::copy(kOtherRow.begin(), kOtherRow.end(), s.zones[0][0].begin()); },
         [](const Rq5EmulatorSettings& s) {
             Record row{};
             std::copy(s.zones[0][0].begin(), s.zones[0][0].end(), row.begin());
             EXPECT_EQ(row, WithChannel(kDeviceRow, 3));
         }},
        {"hold pedal", "The hold pedal settings", HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {}, PARAM_HOLD_CC, 80.0f,
         [](Rq5EmulatorSettings& s) { s.holdPedal = {5, 70, 1}; },
         [](Rq5EmulatorSettings& s) { s.holdPedal = {16, 64, 0}; },
         [](const Rq5EmulatorSettings& s) { EXPECT_EQ(s.holdPedal, (std::array<u8, 3>{5, 80, 1})); }},
        {"sustain pedal", "The sustain pedal settings", HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, {}, PARAM_SUS_ENABLE, 0.0f,
         [](Rq5EmulatorSettings& s) { s.susPedal = {7, 66, 1}; },
         [](Rq5EmulatorSettings& s) { s.susPedal = {1, 11, 1}; },
         [](const Rq5EmulatorSettings& s) { EXPECT_EQ(s.susPedal, (std::array<u8, 3>{7, 66, 0})); }},
        {"global options", "The global options", HID_TYPE_GLOBAL, HID_CMD_FLAGS, {}, PARAM_GLOBAL_OPTION_1, 1.0f,
         [](Rq5EmulatorSettings& s) { s.optionFlags = 0b101; },
         [](Rq5EmulatorSettings& s) { s.optionFlags = 0b000; },
         [](const Rq5EmulatorSettings& s) { EXPECT_EQ(s.optionFlags, 0b111); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartOver();
        auto before = Plug("RQ5-OLD", "Old");
        auto chosen = Plug("RQ5-NEW", "New");
        c.fillOld(before->Settings());
        c.fillNew(chosen->Settings());
        OpenConnected();
        ASSERT_EQ(Process().device.GetSerial(), "RQ5-OLD");
        chosen->SpoilAnswers(c.type, c.command, c.index, kOneFailedRead, kFails);

        SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
        ASSERT_EQ(Process().device.GetSerial(), "RQ5-NEW");
        EXPECT_EQ(Take(alerts.errors), std::vector<std::string>{ConnectionReport(c.names)});
        SendValueChanged(c.id, static_cast<i32>(c.fvalue), c.fvalue);

        c.check(chosen->Settings());
        EXPECT_TRUE(alerts.errors.empty());
    }
}

TEST_F(EditorUnreadRecordsTest, AShortRowAnswerIsAFailedReadSoNoFillerZeroReachesTheModelOrTheDevice)
{
    auto before = Plug("RQ5-OLD", "Old");
    auto chosen = Plug("RQ5-NEW", "New");
    SetRow(*before, 0, 0, kOtherRow);
    SetRow(*chosen, 0, 0, kDeviceRow);
    OpenConnected();
    // Eight bytes: the scale word and the note delay would arrive as zeros.
    chosen->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, kRowA1, 1, 8);

    SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
    Record model{};
    Process().EncodeBlock(0, 0, model.data());
    EXPECT_EQ(model, kOtherRow) << "the model keeps what it held";
    EXPECT_FALSE(Process().IsRecordKnown(ZoneRecord(0, 0)));

    SendValueChanged(kChannelA1, 3, 3.0f);
    EXPECT_EQ(Row(*chosen, 0, 0), WithChannel(kDeviceRow, 3));
}

TEST_F(EditorUnreadRecordsTest, AnEditWhoseRecordCannotBeReadSendsNothingPutsTheControlBackAndSaysSoOnce)
{
    auto device = Plug("RQ5-0001");
    const u32 channelB3 = ZoneParameterIndex(1, 2, ZONE_CHANNEL);
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {1, 2, 0, 0}, kEveryRead, kFails);
    SetRow(*device, 1, 2, kDeviceRow);
    OpenConnected();
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 3 of configuration B")});
    PARAMETER_TABLE* table = Process().GetParameterTable();
    auto* control = dynamic_cast<CControl*>(editor->FindChild(channelB3, true));
    ASSERT_NE(control, nullptr);
    const f32 held = table->GetValue(channelB3);
    const i32 shown = control->value;
    ASSERT_NE(shown, 5);
    device->ClearLog();

    {
        CCUpdateBracket bracket(editor.get());
        control->SetValue(5, true, true, false);
    }

    EXPECT_EQ(Writes(*device), 0u);
    EXPECT_EQ(Row(*device, 1, 2), kDeviceRow);
    EXPECT_EQ(alerts.errors, std::vector<std::string>{"The settings of zone 3 of configuration B could not be read "
                                                      "from the device, so the change was not sent."});
    EXPECT_EQ(table->GetValue(channelB3), held);
    EXPECT_EQ(control->value, shown);
}

TEST_F(EditorUnreadRecordsTest, ASaveReadsAnUnreadRowAgainFirstAndWritesNoFileWhenThatFails)
{
    struct Case
    {
        const char* what;
        int failedAnswers;
        bool saved;
    };
    for (const Case& c : {Case{"the row reads the second time", kOneFailedRead, true},
                          Case{"the row never reads", kEveryRead, false}})
    {
        SCOPED_TRACE(c.what);
        StartOver();
        proposedNames.clear();
        auto device = Plug("RQ5-0001");
        SetRow(*device, 0, 0, kDeviceRow);
        device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, kRowA1, c.failedAnswers, kFails);
        OpenConnected();
        EXPECT_EQ(Take(alerts.errors),
                  std::vector<std::string>{ConnectionReport("The settings of zone 1 of configuration A")});
        const std::string path = home + "/" + std::to_string(c.failedAnswers) + ".Rq5_midi";
        saveChoices = {path};

        SendValueChanged(CCID_VIEW_SELECTOR, 1, 0.2f);
        SendValueChanged(CCID_SAVE, 1, 1.0f);

        if (c.saved)
        {
            const std::vector<u8> file = FileBytes(path);
            ASSERT_EQ(file.size(), 112u);
            EXPECT_TRUE(std::equal(kDeviceRow.begin(), kDeviceRow.end(), file.begin() + 16));
            EXPECT_TRUE(alerts.errors.empty());
        }
        else
        {
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_TRUE(proposedNames.empty()) << "the user is not asked for a file that cannot be written";
            EXPECT_EQ(alerts.errors, std::vector<std::string>{"The settings of zone 1 of configuration A could not be "
                                                              "read from the device, so the file was not saved."});
        }
    }
}

namespace
{
// Two devices with names of their own; the editor has switched from the first
// to the second, whose name never reads.
class EditorUnreadNameTest : public EditorFixture
{
protected:
    void SwitchToADeviceWhoseNameCannotBeRead(const std::function<void()>& onTheFirst = [] {})
    {
        before = Plug("RQ5-OLD", "Old name");
        chosen = Plug("RQ5-NEW", "New name");
        before->Settings().globalVolume = 8;
        OpenConnected();
        onTheFirst();
        chosen->SpoilAnswers(HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}, kEveryRead, kFails);
        SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
        ASSERT_EQ(Process().device.GetSerial(), "RQ5-NEW");
        ASSERT_FALSE(Process().IsRecordKnown(RECORD_DEVICE_NAME));
        EXPECT_EQ(Take(alerts.errors), std::vector<std::string>{ConnectionReport("The device name")});
        chosen->ClearLog();
    }

    bool NameWritten() const
    {
        for (const auto& r : chosen->Requests())
            if (r.direction == HID_DIR_WRITE && r.type == HID_TYPE_GLOBAL && r.command == HID_CMD_DEVICE_NAME)
                return true;
        return false;
    }

    static std::array<u8, 16> Name(const char* text)
    {
        std::array<u8, 16> out{};
        std::copy_n(text, std::strlen(text), out.begin());
        return out;
    }

    std::shared_ptr<Rq5Emulator> before;
    std::shared_ptr<Rq5Emulator> chosen;
};
}

TEST_F(EditorUnreadNameTest, LoadingAllSettingsSendsTheFileButNotANameTheEditorDidNotReadAndSaysNothingOfIt)
{
    const std::string path = home + "/all.Rq5_all";
    SwitchToADeviceWhoseNameCannotBeRead([&] {
        saveChoices = {path};
        SendValueChanged(CCID_SAVE, 1, 1.0f);
        ASSERT_EQ(FileBytes(path).size(), 473u);
    });

    // The overview, then the view of configuration B: both send the whole file.
    for (i32 view : {0, 2})
    {
        SCOPED_TRACE("view " + std::to_string(view));
        chosen->Settings().globalVolume = 1;
        chosen->ClearLog();
        SendValueChanged(CCID_VIEW_SELECTOR, view, static_cast<f32>(view) / 5.0f);
        openChoices = {path};
        SendValueChanged(CCID_LOAD, 1, 1.0f);

        EXPECT_EQ(chosen->Settings().globalVolume, 8) << "the file's settings are sent";
        EXPECT_FALSE(NameWritten());
        EXPECT_EQ(chosen->Settings().name, Name("New name"));
        EXPECT_TRUE(alerts.errors.empty()) << "no file carries a device name";
    }
}

TEST_F(EditorUnreadNameTest, AnEraseThatCouldNotKeepTheDevicesOwnNameErasesNothing)
{
    SwitchToADeviceWhoseNameCannotBeRead();
    alerts.answers = {true};

    SendValueChanged(CCID_ERASE, 1, 1.0f);

    EXPECT_EQ(chosen->EraseCount(), 0);
    EXPECT_EQ(Writes(*chosen), 0u);
    EXPECT_EQ(chosen->Settings().name, Name("New name"));
    EXPECT_EQ(alerts.errors, std::vector<std::string>{
                                 "The device name could not be read from the device, so the device was not erased."});
}

TEST_F(EditorUnreadRecordsTest, RowsLoadedFromAFileAreTheEditorsOwnAndAreSentWithoutReadingThemAgain)
{
    auto device = Plug("RQ5-0001");
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, kRowA1, kEveryRead, kFails);
    OpenConnected();
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 1 of configuration A")});
    const std::string path = home + "/a.Rq5_midi";
    WriteMidiConfigFile(path, kDeviceRow);
    openChoices = {path};

    SendValueChanged(CCID_VIEW_SELECTOR, 1, 0.2f);
    SendValueChanged(CCID_LOAD, 1, 1.0f);
    EXPECT_EQ(Row(*device, 0, 0), kDeviceRow);
    SendValueChanged(kChannelA1, 3, 3.0f);

    EXPECT_EQ(Row(*device, 0, 0), WithChannel(kDeviceRow, 3));
    EXPECT_TRUE(alerts.errors.empty());
}
