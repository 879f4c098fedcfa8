#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/Rq5Records.h"
#include "tests/editor/support/DeviceRecords.h"
#include "tests/editor/support/DragModeScope.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCRadioButton.h"

namespace
{
using EditorRefusedWritesTest = EditorFixture;
using namespace DeviceRecords;

// Enabled in scale mode, channel 9, bend 13, Lydian in key 7, delay 40.
constexpr Record kRow = {0x05, 0x24, 0x60, 0xF4, 0x30, 0x48, 9, 13, 0x2A, 0x75, 40, 0, 0, 0, 0, 0};

// Where an all-settings file keeps control curve A of configuration A, and row A1.
constexpr size_t kCurveA = 16 + 1 + 7;
constexpr size_t kRowA1 = 16 + 61;

std::vector<u8> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// An all-settings file of zeros but for curve A of configuration A, Expand 3.
void WriteAllSettingsFile(const std::string& path)
{
    std::array<char, 457> body{};
    body[kCurveA - 16] = static_cast<char>(6 - 9);
    std::ofstream file(path, std::ios::binary);
    file.write("QUOBRA-a\xCD\x8B\xAF\xBC\x04\x00\x00\x00", 16);
    file.write(body.data(), body.size());
}

size_t RefusedDataReports(const Rq5Emulator& device)
{
    size_t n = 0;
    for (const auto& report : device.Reports())
        n += report.kind == Rq5Emulator::ReportKind::Data && !report.accepted;
    return n;
}
}

TEST_F(EditorRefusedWritesTest, AWriteTheDeviceRefusesIsToldOnceThenReadBackIntoThePageAndSavedAsTheDeviceHoldsIt)
{
    const Index configA{0, 0, 0, 0};
    struct Case
    {
        const char* what;
        u16 view;
        u8 type;
        u16 command;
        u32 id;
        std::function<void()> act;
    };
    const auto curve = [](const char* what, std::function<void()> act) {
        return Case{what, 0, HID_TYPE_CONFIG, HID_CFG_CURVE_A, PARAM_CURVE_A, std::move(act)};
    };
    const Case cases[] = {
        curve("a value change", [this] { SendValueChanged(PARAM_CURVE_A, 9, 0.75f); }),
        curve("a drag",
              [this] {
                  DragModeScope vertical(CCPotControl::dragVertical);
                  const CCRect knob = Page().curveAKnobs[0]->rect;
                  const CCPoint centre{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
                  ASSERT_TRUE(Mouse(CCMSG_MOUSE_DOWN, centre));
                  Mouse(CCMSG_MOUSE_MOVE, {centre.x, centre.y - 10}, {0, -10});
                  EXPECT_EQ(editor->capture, nullptr) << "the first refused step ends the drag";
                  Mouse(CCMSG_MOUSE_MOVE, {centre.x, centre.y - 30}, {0, -20});
                  Mouse(CCMSG_MOUSE_UP, {centre.x, centre.y - 30});
              }),
        curve("a wheel step",
              [this] {
                  CCMouseMsg wheel;
                  wheel.code = CCMSG_MOUSE_WHEEL;
                  wheel.id = 256;
                  const CCRect knob = Page().curveAKnobs[0]->rect;
                  const CCPoint centre{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
                  wheel.x = centre.x;
                  wheel.y = centre.y;
                  editor->DispatchMessage(&wheel);
              }),
        curve("a menu pick",
              [this] {
                  CCMenuSelector* menu = Page().curveAMenus[0];
                  popups.results = {11};
                  popups.next = 0;
                  Click({(menu->rect.left + menu->rect.right) / 2, (menu->rect.top + menu->rect.bottom) / 2});
              }),
        curve("a load from the overview",
              [this] {
                  const std::string path = home + "/curve.Rq5_all";
                  WriteAllSettingsFile(path);
                  openChoices = {path};
                  SendValueChanged(CCID_LOAD, 1, 1.0f);
              }),
        {"a one-configuration load", 1, HID_TYPE_ZONE, HID_ZONE_BLOCK, ZoneParameterIndex(0, 0, ZONE_CHANNEL),
         [this] {
             const std::string path = home + "/rows.Rq5_midi";
             WriteMidiConfigFile(path, kRow);
             openChoices = {path};
             SendValueChanged(CCID_LOAD, 1, 1.0f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartOver();
        auto device = Plug("RQ5-0001");
        OpenConnected();
        ASSERT_TRUE(alerts.errors.empty());
        auto* selector = dynamic_cast<CCRadioButton*>(editor->FindChild(CCID_VIEW_SELECTOR, true));
        ASSERT_NE(selector, nullptr);
        {
            CCUpdateBracket bracket(editor.get());
            selector->SetValue(c.view, true, true, false);
        }
        auto* control = dynamic_cast<CControl*>(editor->FindChild(c.id, true));
        ASSERT_NE(control, nullptr);
        const i32 deviceValue = control->value;
        const u32 record = RecordOfParameter(c.id);
        device->RefuseWrites(c.type, c.command, configA);
        device->ClearLog();

        c.act();

        EXPECT_EQ(Take(alerts.errors), std::vector<std::string>{UnwrittenRecordsMessage({record})});
        EXPECT_EQ(RefusedDataReports(*device), 3u) << "one write, tried three times";
        EXPECT_NE(control->value, deviceValue) << "the page shows the change until it is read back";
        EXPECT_FALSE(Process().IsRecordKnown(record));

        device->ClearLog();
        Advance(250);
        const std::vector<RequestKey> keys = Keys(device->Requests());
        const RequestKey readBack{HID_DIR_READ, c.type, c.command, configA};
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back(), readBack) << "the poll reads the group back";
        EXPECT_TRUE(Process().IsRecordKnown(record));
        EXPECT_EQ(control->value, deviceValue);

        SendValueChanged(CCID_VIEW_SELECTOR, 0, 0.0f);
        const std::string saved = home + "/" + std::to_string(&c - cases) + ".Rq5_all";
        saveChoices = {saved};
        SendValueChanged(CCID_SAVE, 1, 1.0f);
        const std::vector<u8> file = FileBytes(saved);
        ASSERT_EQ(file.size(), 473u);
        EXPECT_EQ(file[kCurveA], device->Settings().config[0][HID_CFG_CURVE_A]);
        EXPECT_EQ(Record(device->Settings().zones[0][0]), [&] {
            Record row{};
            std::copy_n(file.begin() + kRowA1, row.size(), row.begin());
            return row;
        }());
        EXPECT_TRUE(alerts.errors.empty());
    }
}

TEST_F(EditorRefusedWritesTest, ALoadWhoseWritesTheDeviceRefusesAllIsToldInOneMessageAndASaveReadsEveryGroupFirst)
{
    auto device = Plug("RQ5-0001");
    device->Settings().holdPedal = {5, 70, 1};
    device->Settings().config[2][HID_CFG_CURVE_B] = 2;
    SetRow(*device, 0, 0, kRow);
    OpenConnected();
    const std::string before = home + "/before.Rq5_all";
    saveChoices = {before};
    SendValueChanged(CCID_SAVE, 1, 1.0f);
    ASSERT_EQ(FileBytes(before).size(), 473u);
    auto* holdController = dynamic_cast<CControl*>(editor->FindChild(PARAM_HOLD_CC, true));
    ASSERT_NE(holdController, nullptr);
    const i32 deviceValue = holdController->value;

    device->RefuseEveryWrite();
    const std::string loaded = home + "/zeros.Rq5_all";
    WriteAllSettingsFile(loaded);
    openChoices = {loaded};
    SendValueChanged(CCID_LOAD, 1, 1.0f);

    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{"The global volume, the instrument of configuration A and 63 other settings "
                                       "could not be written to the device, so the page will show what the device "
                                       "holds once they are read back."});
    for (u32 record : AllSettingsFileRecords())
        EXPECT_FALSE(Process().IsRecordKnown(record)) << RecordDescription(record);
    EXPECT_NE(holdController->value, deviceValue);

    const std::string after = home + "/after.Rq5_all";
    saveChoices = {after};
    SendValueChanged(CCID_SAVE, 1, 1.0f);
    EXPECT_EQ(FileBytes(after), FileBytes(before)) << "the file holds what the device holds";
    EXPECT_EQ(holdController->value, deviceValue);
    EXPECT_TRUE(alerts.errors.empty());
}

