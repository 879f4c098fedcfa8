#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/DeviceRecords.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/controls/CControl.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
using EditorReadsReachThePageTest = EditorFixture;
using namespace DeviceRecords;

constexpr int kEveryRead = 100000;

// Enabled in scale mode, channel 9, bend 13, Lydian in key 7, delay 40.
constexpr Record kRowA1 = {0x05, 0x24, 0x60, 0xF4, 0x30, 0x48, 9, 13, 0x2A, 0x75, 40, 0, 0, 0, 0, 0};
constexpr Record kRowA2 = {0x41, 0x30, 0x50, 0x02, 0, 0, 2, 3, 0, 0, 8, 0, 0, 0, 0, 0};

bool IsZoneRead(const Rq5Emulator::Request& r) { return r.direction == HID_DIR_READ && r.type == HID_TYPE_ZONE; }

// A read that fails is made three times.
constexpr size_t kAttempts = 3;
}

TEST_F(EditorReadsReachThePageTest, AnAllSettingsLoadShowsWhatItsPushReadFirstAfterASwitchWhoseReadFailed)
{
    struct Case
    {
        const char* what;
        u16 command;
        std::function<void(CCEditor&)> check;
    };
    const Case cases[] = {
        {"the name field", HID_CMD_DEVICE_NAME,
         [](CCEditor& editor) {
             auto* field = dynamic_cast<CCTextCtrl*>(editor.FindChild(PARAM_DEVICE_NAME, true));
             ASSERT_NE(field, nullptr);
             EXPECT_STREQ(field->text, "New name");
         }},
        {"the active configuration", HID_CMD_ACTIVE_CONFIG,
         [](CCEditor& editor) {
             auto* active = dynamic_cast<CControl*>(editor.FindChild(PARAM_ACTIVE_CONFIG, true));
             ASSERT_NE(active, nullptr);
             EXPECT_EQ(active->value, 2);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartOver();
        auto before = Plug("RQ5-OLD", "Old name");
        auto chosen = Plug("RQ5-NEW", "New name");
        chosen->Settings().activeConfig = 2;
        OpenConnected();
        const std::string path = home + "/" + std::to_string(c.command) + ".Rq5_all";
        saveChoices = {path};
        SendValueChanged(CCID_SAVE, 1, 1.0f);
        ASSERT_TRUE(std::filesystem::exists(path));
        chosen->SpoilAnswers(HID_TYPE_GLOBAL, c.command, {}, kOneFailedRead, kFails);
        SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
        ASSERT_EQ(Process().device.GetSerial(), "RQ5-NEW");
        EXPECT_EQ(Take(alerts.errors).size(), 1u) << "the switch tells of the read that failed";
        openChoices = {path};

        SendValueChanged(CCID_LOAD, 1, 1.0f);

        c.check(*editor);
        EXPECT_TRUE(alerts.errors.empty());
    }
}

TEST_F(EditorReadsReachThePageTest, ANameUnreadAtTheConnectionIsReadAtTheNextPollIntoTheFieldAndTheMenu)
{
    auto device = Plug("RQ5-0001", "Studio Rq5");
    // The menu's read and the full read's.
    device->SpoilAnswers(HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}, 2 * kOneFailedRead, kFails);
    OpenConnected();
    EXPECT_EQ(Take(alerts.errors), std::vector<std::string>{ConnectionReport("The device name")});
    auto* field = dynamic_cast<CCTextCtrl*>(editor->FindChild(PARAM_DEVICE_NAME, true));
    ASSERT_NE(field, nullptr);
    ASSERT_STREQ(field->text, "");
    ASSERT_TRUE(Page().deviceMenu->items.empty());
    device->ClearLog();

    Advance(250);

    std::vector<RequestKey> expected = PollReads(0);
    expected.emplace_back(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, Index{});
    EXPECT_EQ(Keys(device->Requests()), expected) << "the poll's own reads, then one more";
    EXPECT_STREQ(field->text, "Studio Rq5");
    CCMenuSelectorEx* menu = Page().deviceMenu;
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].label, "Studio Rq5");
    EXPECT_EQ(menu->value, 0);
    EXPECT_EQ(Writes(*device), 0u);
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(EditorReadsReachThePageTest, GroupsUnreadAtTheConnectionAreToldOnceThenReadOnePerPollUntilAllAreKnown)
{
    auto device = Plug("RQ5-0001");
    device->Settings().holdPedal = {5, 70, 1};
    device->Settings().optionFlags = 0b101;
    SetRow(*device, 0, 0, kRowA1);
    SetRow(*device, 0, 1, kRowA2);
    device->SpoilAnswers(HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, {}, kOneFailedRead, kFails);
    device->SpoilAnswers(HID_TYPE_GLOBAL, HID_CMD_FLAGS, {3, 0, 0, 0}, kOneFailedRead, kFails);
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {0, 0, 0, 0}, kOneFailedRead, kFails);
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {0, 1, 0, 0}, kOneFailedRead, kFails);
    OpenConnected();
    EXPECT_EQ(Take(alerts.errors), std::vector<std::string>{ConnectionReport(
                                       "The hold pedal settings, the global options and 2 other settings")});
    PARAMETER_TABLE* table = Process().GetParameterTable();

    struct Step
    {
        const char* what;
        RequestKey read;
        u32 record;
        u32 id;
    };
    const Step steps[] = {
        {"hold pedal", {HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, Index{}}, RECORD_HOLD_PEDAL, PARAM_HOLD_CC},
        {"global options", {HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_FLAGS, Index{}}, RECORD_FLAGS,
         PARAM_GLOBAL_OPTION_2},
        {"row A1", {HID_DIR_READ, HID_TYPE_ZONE, HID_ZONE_BLOCK, Index{0, 0, 0, 0}}, ZoneRecord(0, 0),
         ZoneParameterIndex(0, 0, ZONE_CHANNEL)},
        {"row A2", {HID_DIR_READ, HID_TYPE_ZONE, HID_ZONE_BLOCK, Index{0, 1, 0, 0}}, ZoneRecord(0, 1),
         ZoneParameterIndex(0, 1, ZONE_CHANNEL)},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        auto* control = dynamic_cast<CControl*>(editor->FindChild(step.id, true));
        ASSERT_NE(control, nullptr);
        const i32 before = control->value;
        device->ClearLog();

        Advance(250);

        std::vector<RequestKey> expected = PollReads(0);
        expected.push_back(step.read);
        EXPECT_EQ(Keys(device->Requests()), expected);
        EXPECT_TRUE(Process().IsRecordKnown(step.record));
        EXPECT_NE(control->value, before) << "the control shows what was read";
        EXPECT_EQ(control->value, static_cast<i32>(table->GetValue(step.id)));
    }
    EXPECT_EQ(table->GetValue(PARAM_HOLD_CC), 70.0f);
    EXPECT_EQ(table->GetValue(PARAM_GLOBAL_OPTION_2), 1.0f);
    Record row{};
    Process().EncodeBlock(0, 0, row.data());
    EXPECT_EQ(row, kRowA1);
    Process().EncodeBlock(0, 1, row.data());
    EXPECT_EQ(row, kRowA2);

    for (int tick = 0; tick < 8; ++tick)
    {
        device->ClearLog();
        Advance(250);
        const std::vector<RequestKey> keys = Keys(device->Requests());
        // The connection check reads the name for the menu before them.
        ASSERT_GE(keys.size(), PollReads(0).size());
        EXPECT_EQ(std::vector<RequestKey>(keys.end() - PollReads(0).size(), keys.end()), PollReads(0))
            << "all are known: no more reads";
    }
    EXPECT_EQ(Writes(*device), 0u);
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(EditorReadsReachThePageTest, AGroupThatKeepsFailingIsReadLessAndLessOftenAndToldOnlyOncePerConnection)
{
    auto device = Plug("RQ5-0001");
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {2, 4, 0, 0}, kEveryRead, kFails);
    OpenConnected();
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 5 of configuration C")});

    // Milliseconds after the connection at which the row is read again.
    std::vector<u64> retries;
    for (u64 elapsed = 250; elapsed <= 20000; elapsed += 250)
    {
        device->ClearLog();
        Advance(250);
        const auto& requests = device->Requests();
        size_t zoneReads = 0;
        for (const auto& r : requests)
            zoneReads += IsZoneRead(r);
        if (zoneReads == 0)
            continue;
        retries.push_back(elapsed);
        ASSERT_EQ(zoneReads, kAttempts) << "one read at " << elapsed << " ms";
        ASSERT_GE(requests.size(), PollReads(0).size() + kAttempts);
        const size_t poll = requests.size() - kAttempts - PollReads(0).size();
        EXPECT_EQ(Keys(requests, poll, PollReads(0).size()), PollReads(0)) << "after the poll's own reads";
        for (size_t i = requests.size() - kAttempts; i < requests.size(); ++i)
            EXPECT_EQ(Key(requests[i]), (RequestKey{HID_DIR_READ, HID_TYPE_ZONE, HID_ZONE_BLOCK, Index{2, 4, 0, 0}}));
    }
    // The next poll, then twice the wait each time, up to four seconds.
    EXPECT_EQ(retries, (std::vector<u64>{250, 750, 1750, 3750, 7750, 11750, 15750, 19750}));
    EXPECT_TRUE(alerts.errors.empty()) << "not told again during the connection";
    EXPECT_FALSE(Process().IsRecordKnown(ZoneRecord(2, 4)));

    // A new connection is told again.
    device->Replug();
    Advance(1250);
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 5 of configuration C")});
}

TEST_F(EditorReadsReachThePageTest, EachEraseWhoseReadBackFailsIsToldWhetherOrNotTheConnectionWasAndThePollReadsTheRow)
{
    auto device = Plug("RQ5-0001");
    SetRow(*device, 2, 4, kRowA1);
    device->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {2, 4, 0, 0}, 3 * kOneFailedRead, kFails);
    OpenConnected();
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 5 of configuration C")});
    alerts.answers = {true, true};

    for (int erase = 1; erase <= 2; ++erase)
    {
        SCOPED_TRACE(erase);
        SendValueChanged(CCID_ERASE, 1, 1.0f);
        ASSERT_EQ(device->EraseCount(), erase);
        EXPECT_EQ(Take(alerts.errors),
                  std::vector<std::string>{ConnectionReport("The settings of zone 5 of configuration C")});
    }

    Advance(250);
    EXPECT_TRUE(Process().IsRecordKnown(ZoneRecord(2, 4)));
    Record row{};
    Process().EncodeBlock(2, 4, row.data());
    EXPECT_EQ(row, device->Settings().zones[2][4]);
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(EditorReadsReachThePageTest, TheReportOfGroupsThatFailedToReadIsShownWithThePageLockFreeOnEveryPath)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a plug", [] {}},
        {"a switch from the device menu",
         [this] {
             devices[1]->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {2, 4, 0, 0}, kOneFailedRead, kFails);
             SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
             ASSERT_EQ(Process().device.GetSerial(), "RQ5-0002");
         }},
        {"an erase",
         [this] {
             devices[0]->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {2, 4, 0, 0}, kOneFailedRead, kFails);
             alerts.answers = {true};
             SendValueChanged(CCID_ERASE, 1, 1.0f);
             ASSERT_EQ(devices[0]->EraseCount(), 1);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartOver();
        Plug("RQ5-0001")->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {2, 4, 0, 0}, kOneFailedRead, kFails);
        Plug("RQ5-0002");
        std::vector<bool> lockFree;
        // The fade thread draws under the page lock: another thread must get it
        // while the alert is open. The fades of the connection hold it briefly.
        alerts.whileShown = [&] {
            std::thread other([&] {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                bool taken = false;
                while (!taken && std::chrono::steady_clock::now() < deadline)
                {
                    taken = editor->mutex.try_lock();
                    if (!taken)
                        std::this_thread::yield();
                }
                if (taken)
                    editor->mutex.unlock();
                lockFree.push_back(taken);
            });
            other.join();
        };
        OpenConnected();
        if (std::string(c.what) != "a plug")
        {
            ASSERT_EQ(Take(alerts.errors).size(), 1u);
            lockFree.clear();
        }

        c.act();

        EXPECT_EQ(Take(alerts.errors),
                  std::vector<std::string>{ConnectionReport("The settings of zone 5 of configuration C")});
        EXPECT_EQ(lockFree, std::vector<bool>{true});
        alerts.whileShown = nullptr;
    }
}
