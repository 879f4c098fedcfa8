/*
 * Drives the editor through a fixture that emulates devices on a simulated bus with a controllable
 * clock, and checks how it finds, opens, chooses, loses and regains a device. Each test plugs in
 * emulators, opens the editor and advances time so the connection check and the poll run. It then
 * inspects the process state, the page's controls, the alerts and each emulator's request log.
 * Logs are compared as keys built by Key and Keys against the fixture's FullRead and PollReads
 * sequences, and Writes counts what reached a device, so most tests also prove that reading wrote
 * nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
using EditorDeviceConnectionTest = EditorFixture;
}

TEST_F(EditorDeviceConnectionTest, ADevicePluggedInBeforeOpeningIsTakenUpAtTheFirstPollAfter1001Ms)
{
    auto device = Plug("RQ5-0001");
    OpenEditor();
    // Although the device was plugged in before opening, it is still untouched at 1000 ms, because
    // the first check is due only after 1001 ms have passed.
    Advance(1000);
    EXPECT_FALSE(Process().connected);
    EXPECT_TRUE(device->Requests().empty());
    EXPECT_FALSE(Page().deviceMenu->enabled);

    // At 1250 ms the check has run and taken up the device, which enables the device menu and the
    // save control.
    Advance(250);
    EXPECT_TRUE(Process().connected);
    EXPECT_TRUE(Page().deviceMenu->enabled);
    EXPECT_TRUE(editor->FindChild(CCID_SAVE, true)->enabled);
    // The name for the menu, the full read, then the poll's own reads.
    const auto& requests = device->Requests();
    // Traced order: request 0 reads the name for the menu, requests 1 to 70 are the full read, and
    // 71 to 75 are the five reads of the poll that ran in the same step with active configuration
    // 0.
    ASSERT_EQ(requests.size(), 1u + 70u + 5u);
    EXPECT_EQ(Key(requests[0]), (RequestKey{HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}}));
    EXPECT_EQ(Keys(requests, 1, 70), FullRead());
    EXPECT_EQ(Keys(requests, 71), PollReads(0));
    EXPECT_EQ(Writes(*device), 0u);
}

TEST_F(EditorDeviceConnectionTest, TheConnectionCheckGoesOnAcrossTheClocksWrap)
{
    // 0xFFFFFE00 sets the 32-bit clock 512 ticks short of its wrap, so the wrap falls within the
    // first 1250 ms and every later check is timed across it.
    clockOffset = 0xFFFFFE00u;
    auto device = Plug("RQ5-0001");
    OpenEditor();
    Advance(1000);
    EXPECT_FALSE(Process().connected);
    Advance(250);
    EXPECT_TRUE(Process().connected);

    device->Unplug();
    Advance(1000);
    EXPECT_TRUE(Process().connected) << "the next check is due 1,001 ms after the last one";
    Advance(250);
    EXPECT_FALSE(Process().connected);
}

TEST_F(EditorDeviceConnectionTest, TheFullReadBringsTheDevicesValuesToTheModel)
{
    auto device = Plug("RQ5-0001", "Studio Rq5");
    Rq5EmulatorSettings& s = device->Settings();
    // Values set on the emulator before opening must appear in the parameter table after the full
    // read; config rows 1 and 3 show that the row index is added to the parameter's base id.
    s.activeConfig = 2;
    s.globalVolume = 7;
    s.config[1][HID_CFG_CC_NUMBER] = 74;
    s.config[3][HID_CFG_INSTRUMENT] = 3;
    s.controllerMessage = 130;
    device->SetVersion({2, 1, 12, 1, 0, 3});
    OpenConnected();

    PARAMETER_TABLE* table = Process().GetParameterTable();
    EXPECT_EQ(table->GetByte(PARAM_ACTIVE_CONFIG), 2);
    EXPECT_EQ(table->GetInt(PARAM_GLOBAL_VOLUME), 7);
    EXPECT_FLOAT_EQ(table->GetValue(PARAM_CC_NUMBER + 1), 74.0f);
    EXPECT_FLOAT_EQ(table->GetValue(PARAM_INSTRUMENT + 3), 3.0f);
    EXPECT_FLOAT_EQ(table->GetValue(PARAM_CONTROLLER_MESSAGE), 130.0f);
    // Only the first 10 bytes of the name field are compared, which is the length of "Studio Rq5".
    EXPECT_EQ(std::string(static_cast<const char*>(table->GetData(PARAM_DEVICE_NAME)), 10), "Studio Rq5");
    EXPECT_EQ(Process().versionBytes[2], 12);
    // The active configuration's group on the overview shows it.
    auto* active = dynamic_cast<CControl*>(editor->FindChild(PARAM_ACTIVE_CONFIG, true));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->value, 2);
}

TEST_F(EditorDeviceConnectionTest, TheMenuListsTwoDevicesAndASecondOneChosenThereReadsItsOwnValues)
{
    auto first = Plug("RQ5-0001", "Left Rq5");
    auto second = Plug("RQ5-0002", "Right Rq5");
    // The two devices get different volumes so the table shows which one was read; the first one
    // plugged in is taken up.
    second->Settings().globalVolume = 3;
    second->Settings().config[2][HID_CFG_CC_NUMBER] = 99;
    first->Settings().globalVolume = 8;
    OpenConnected();
    ASSERT_TRUE(Process().connected);
    EXPECT_EQ(Process().device.GetSerial(), "RQ5-0001");
    PARAMETER_TABLE* table = Process().GetParameterTable();
    EXPECT_EQ(table->GetInt(PARAM_GLOBAL_VOLUME), 8);

    CCMenuSelectorEx* menu = Page().deviceMenu;
    // Each item's value is the device's list index, and its label is the name read from that
    // device.
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].label, "Left Rq5");
    EXPECT_EQ(menu->items[0].value, 0u);
    EXPECT_EQ(menu->items[1].label, "Right Rq5");
    EXPECT_EQ(menu->items[1].value, 1u);
    EXPECT_EQ(menu->value, 0);

    // A first press shows the menu, which is dismissed; a second one picks "Right Rq5".
    Click(CentreOf(PARAM_DEVICE_SELECT));
    ASSERT_EQ(popups.menus.size(), 1u);
    ASSERT_EQ(popups.menus[0].entries.size(), 2u);
    EXPECT_EQ(popups.menus[0].entries[1].label, "Right Rq5");
    // Setting results and resetting next prepares the fixture's popup to answer the second press
    // with the "Right Rq5" entry.
    popups.results = {popups.menus[0].entries[1].resultId};
    popups.next = 0;
    // Logs are cleared so the checks below see only what the choice itself caused.
    first->ClearLog();
    second->ClearLog();
    Click(CentreOf(PARAM_DEVICE_SELECT));

    EXPECT_EQ(Process().device.GetSerial(), "RQ5-0002");
    EXPECT_TRUE(Process().connected);
    EXPECT_EQ(menu->value, 1);
    // Choosing a device reads it in full, leaves the other untouched and writes nothing.
    EXPECT_TRUE(first->Requests().empty());
    EXPECT_EQ(Keys(second->Requests()), FullRead());
    EXPECT_EQ(Writes(*second), 0u);
    EXPECT_EQ(table->GetInt(PARAM_GLOBAL_VOLUME), 3);
    EXPECT_FLOAT_EQ(table->GetValue(PARAM_CC_NUMBER + 2), 99.0f);
    EXPECT_EQ(bus->LiveConnections(), 2) << "the chosen device is opened once";

    // The poll now reads the chosen device.
    second->ClearLog();
    Advance(250);
    EXPECT_EQ(Keys(second->Requests()), PollReads(0));
}

TEST_F(EditorDeviceConnectionTest, UnplugAndReplugDisableAndEnableTheContentReleaseTheDragAndWriteNothing)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    // A knob of the content panel in the middle of a vertical drag, which hides the cursor;
    // it lies below the overview's controls.
    const i32 savedMode = CCPotControl::dragMode;
    // dragMode is static and shared by all pots, so it is set only for the press and the move and
    // then restored.
    CCPotControl::dragMode = CCPotControl::dragVertical;
    auto* knob = new CCPotControl(CCID_PASSIVE, {300, 360, 332, 394}, 0, 100, 0, 50, 1, nullptr, 0, 0);
    Page().contentPanel->AddChild(knob);
    Mouse(CCMSG_MOUSE_DOWN, {316, 410});
    Mouse(CCMSG_MOUSE_MOVE, {316, 400}, {0, -10});
    CCPotControl::dragMode = savedMode;
    // The press captures the mouse to the knob and the vertical drag hides the cursor; the cursor
    // log is cleared so the later "show" can be seen.
    ASSERT_EQ(editor->capture, knob);
    ASSERT_NE(std::find(cursor.calls.begin(), cursor.calls.end(), "hide"), cursor.calls.end());
    cursor.calls.clear();

    device->Unplug();
    Advance(1250);
    EXPECT_FALSE(Process().connected);
    // Losing the device releases the capture, shows the cursor again and disables the content, the
    // device menu and save, but quit stays usable.
    EXPECT_EQ(editor->capture, nullptr);
    EXPECT_NE(std::find(cursor.calls.begin(), cursor.calls.end(), "show"), cursor.calls.end());
    EXPECT_FALSE(knob->enabled);
    EXPECT_FALSE(Page().deviceMenu->enabled);
    EXPECT_FALSE(editor->FindChild(CCID_SAVE, true)->enabled);
    EXPECT_TRUE(editor->FindChild(CCID_QUIT, true)->enabled);

    // The release that never came, and changes while disconnected: nothing reaches the device.
    Mouse(CCMSG_MOUSE_UP, {316, 410});
    // Device parameters, a zone parameter and an erase are all sent while disconnected; the
    // following 3000 ms let several polls run over them.
    for (u32 id : {3u, 5u, 42u, 46u, 54u, ZoneParameterIndex(0, 1, ZONE_ENABLE)})
        SendValueChanged(id, 1, 1.0f);
    SendValueChanged(CCID_ERASE, 1, 1.0f);
    Advance(3000);
    EXPECT_FALSE(Page().deviceMenu->enabled) << "the poll's pushed values do not enable the content";
    EXPECT_EQ(Writes(*device), 0u);

    device->ClearLog();
    // Plugged in again, the device is taken up within 1000 ms and read in full after its name
    // read, and nothing changed while it was away is written.
    device->PlugIn();
    Advance(1000);
    EXPECT_TRUE(Process().connected);
    EXPECT_TRUE(knob->enabled);
    EXPECT_TRUE(Page().deviceMenu->enabled);
    EXPECT_EQ(Writes(*device), 0u);
    EXPECT_EQ(Keys(device->Requests(), 1, 70), FullRead());
}

TEST_F(EditorDeviceConnectionTest, ADeviceIndexOutsideTheListIsIgnored)
{
    auto device = Plug("RQ5-0001");
    Plug("RQ5-0002");
    OpenConnected();
    device->ClearLog();
    // Each index is at or past the end of the two-entry list, negative, or not a number; -0.5 is
    // refused even though truncating it would give 0.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    for (f32 index : {2.0f, 2.5f, 127.0f, -1.0f, -0.5f, -1e9f, nan, std::numeric_limits<f32>::infinity()})
    {
        SendValueChanged(PARAM_DEVICE_SELECT, 0, index);
        EXPECT_EQ(Process().device.GetSerial(), "RQ5-0001") << index;
    }
    // A refused index neither reads the current device nor opens another connection.
    EXPECT_TRUE(device->Requests().empty());
    EXPECT_EQ(bus->LiveConnections(), 2);

    // 1.75 selects device 1, so a fraction inside the list is dropped rather than refused.
    SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.75f);
    EXPECT_EQ(Process().device.GetSerial(), "RQ5-0002");
}

TEST_F(EditorDeviceConnectionTest, ValuesPushedWhileNoDeviceIsConnectedLeaveTheContentDisabled)
{
    OpenEditor();
    CCMenuSelectorEx* menu = Page().deviceMenu;
    ASSERT_FALSE(menu->enabled);

    // The poll hands queued changes to their controls, which take their enable state from the parameters.
    Process().NotifyParameterChanged(PARAM_REFRESH_ALL);
    Advance(250);
    EXPECT_FALSE(menu->enabled);

    // So does a file load, which ends in the page's refresh.
    Process().NotifyParameterChanged(PARAM_REFRESH_ALL);
    // Processing the refresh directly enables the menu; UpdateFromProcess then disables it again
    // because no device is connected.
    Process().ProcessPending();
    ASSERT_TRUE(menu->enabled);
    Page().UpdateFromProcess(&Process());
    EXPECT_FALSE(menu->enabled);
}

TEST_F(EditorDeviceConnectionTest, WhenTheChosenDeviceGoesTheFirstListedOneIsTakenUp)
{
    Plug("RQ5-0001");
    auto second = Plug("RQ5-0002");
    OpenConnected();
    ASSERT_EQ(bus->LiveConnections(), 2);
    // The second device is chosen explicitly so that losing it tests the fallback and not the
    // default choice.
    SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
    ASSERT_EQ(Process().device.GetSerial(), "RQ5-0002");

    second->Unplug();
    Advance(1250);
    EXPECT_EQ(Process().device.GetSerial(), "RQ5-0001");
    EXPECT_TRUE(Process().connected);
    // Only the first device's connection is still open after the second is gone.
    EXPECT_EQ(bus->LiveConnections(), 1);
}

TEST_F(EditorDeviceConnectionTest, ADeviceThatCannotBeOpenedIsNotConnectedAndTheUserIsToldWhyEachTimeItAppears)
{
    auto device = Plug("RQ5-0001");
    // EACCES makes the simulated bus fail the open of this serial; the error must name the serial,
    // give the system's message for that code and give the udev command.
    bus->RefuseOpen("RQ5-0001", EACCES);
    OpenConnected();
    EXPECT_FALSE(Process().connected);
    EXPECT_FALSE(Process().device.HasDevice());
    EXPECT_FALSE(Page().deviceMenu->enabled);
    EXPECT_FALSE(editor->FindChild(CCID_SAVE, true)->enabled);
    EXPECT_TRUE(Page().deviceMenu->items.empty());
    ASSERT_EQ(alerts.errors.size(), 1u);
    const std::string& error = alerts.errors[0];
    EXPECT_NE(error.find("RQ5-0001"), std::string::npos) << error;
    EXPECT_NE(error.find("was found but cannot be opened"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
    EXPECT_EQ(error.find("instead"), std::string::npos) << "no other device is used";
    // The rule by a path that exists wherever the command is typed.
    const std::string& rule = editor->udevRulePath;
    ASSERT_FALSE(rule.empty());
    EXPECT_EQ(rule.front(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(rule)) << rule;
    EXPECT_NE(error.find("sudo install -m 644 '" + rule +
                         "' /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger"),
              std::string::npos)
        << error;

    // Later checks say nothing more while it stays; plugged in again, it is told again.
    Advance(3000);
    // While the refused device stays plugged in, later checks add no error.
    EXPECT_EQ(alerts.errors.size(), 1u);
    device->Unplug();
    Advance(1250);
    device->PlugIn();
    Advance(1250);
    // Unplugged and plugged in again, it counts as a new appearance and is reported a second time.
    EXPECT_EQ(alerts.errors.size(), 2u);
    EXPECT_FALSE(Process().connected);

    // Once the user may open it, it is taken up without another word.
    bus->RefuseOpen("RQ5-0001", 0);
    Advance(1250);
    EXPECT_TRUE(Process().connected);
    EXPECT_TRUE(Page().deviceMenu->enabled);
    EXPECT_EQ(Keys(device->Requests(), 1, 70), FullRead());
    EXPECT_EQ(alerts.errors.size(), 2u);
    EXPECT_EQ(Writes(*device), 0u);
}

TEST_F(EditorDeviceConnectionTest, ASecondDeviceThatCanBeOpenedIsUsedBesideOneThatCannot)
{
    auto refused = Plug("RQ5-0001", "Locked Rq5");
    auto open = Plug("RQ5-0002", "Open Rq5");
    open->Settings().globalVolume = 6;
    bus->RefuseOpen("RQ5-0001", EACCES);
    // The refused device is skipped: the one that opens is taken up and is the menu's only item,
    // at index 0.
    OpenConnected();
    EXPECT_TRUE(Process().connected);
    EXPECT_EQ(Process().device.GetSerial(), "RQ5-0002");
    EXPECT_EQ(Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME), 6);
    CCMenuSelectorEx* menu = Page().deviceMenu;
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].label, "Open Rq5");
    EXPECT_EQ(menu->value, 0);
    ASSERT_EQ(alerts.errors.size(), 1u);
    EXPECT_NE(alerts.errors[0].find("RQ5-0001"), std::string::npos);
    // The error for the refused device also names the device used instead, with its name and
    // serial.
    EXPECT_NE(alerts.errors[0].find(std::string(std::strerror(EACCES)) +
                                    ". The editor uses the Rq5 velvaneth \"Open Rq5\" (serial number RQ5-0002) "
                                    "instead.\n\n"),
              std::string::npos)
        << alerts.errors[0];
    EXPECT_TRUE(refused->Requests().empty());
}

TEST_F(EditorDeviceConnectionTest, OnlyADeviceTheUserMayNotOpenGetsTheUdevHintTheOthersGetTheSystemsMessage)
{
    struct Case
    {
        int error;
        bool hint;
    };
    // EACCES and EPERM are the permission errors that get the udev hint; EBUSY, ENXIO and EIO get
    // only the system's message.
    const Case cases[] = {{EACCES, true}, {EPERM, true}, {EBUSY, false}, {ENXIO, false}, {EIO, false}};
    OpenConnected();
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::strerror(c.error));
        // Each case plugs in a new serial, RQ5-0001 to RQ5-0005, so each is a new appearance;
        // errors are cleared first so exactly one new message is expected.
        const std::string serial = "RQ5-000" + std::to_string(++n);
        Plug(serial);
        bus->RefuseOpen(serial, c.error);
        alerts.errors.clear();
        Advance(1250);

        ASSERT_EQ(alerts.errors.size(), 1u);
        const std::string& error = alerts.errors[0];
        const std::string told =
            "An Rq5 velvaneth (serial number " + serial + ") was found but cannot be opened: " + std::strerror(c.error) + ".";
        if (c.hint)
        {
            // rfind from position 0 checks that the error starts with the expected text.
            EXPECT_EQ(error.rfind(told + "\n\nTo give your user access to it, install the udev rule:\nsudo install ", 0),
                      0u)
                << error;
            EXPECT_NE(error.find("udevadm"), std::string::npos) << error;
        }
        else
        {
            // Without the hint the error is exactly this one sentence.
            EXPECT_EQ(error, told);
        }
    }
}

TEST_F(EditorDeviceConnectionTest, OfTwoDevicesWithTheSameSerialTheOneTakenUpOrChosenStaysCurrent)
{
    auto left = Plug("RQ5-0001", "Left Rq5");
    // Both emulators share a serial, so the current one can be told apart only by list entry,
    // through RefersTo, and by the volume each reports.
    auto right = Plug("RQ5-0001", "Right Rq5");
    left->Settings().globalVolume = 2;
    right->Settings().globalVolume = 7;
    OpenConnected();
    ASSERT_TRUE(Process().connected);
    EXPECT_TRUE(Process().device.RefersTo(HidDeviceList[0]));
    EXPECT_EQ(Page().deviceMenu->value, 0);
    EXPECT_EQ(Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME), 2);
    // Version reads occur only in the full read, so a count of zero shows the second unit was not
    // read in full.
    EXPECT_EQ(std::count_if(right->Requests().begin(), right->Requests().end(),
                            [](const Rq5Emulator::Request& r) { return r.command == HID_CMD_VERSION; }),
              0)
        << "the other unit is never read in full";

    SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
    ASSERT_TRUE(Process().device.RefersTo(HidDeviceList[1]));
    left->ClearLog();
    right->ClearLog();
    // 2500 ms spans at least two connection checks, and neither may move back to the first unit
    // with the same serial.
    Advance(2500);
    EXPECT_TRUE(Process().device.RefersTo(HidDeviceList[1]));
    EXPECT_EQ(Page().deviceMenu->value, 1);
    EXPECT_EQ(Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME), 7);
    ASSERT_FALSE(left->Requests().empty());
    for (const auto& request : left->Requests())
        EXPECT_EQ(Key(request), (RequestKey{HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}}))
            << "the first unit is only asked its name for the menu";
}

TEST_F(EditorDeviceConnectionTest, UnpluggingADeviceListedBeforeTheCurrentOneForgetsAndReadsNothing)
{
    auto first = Plug("RQ5-0001", "Left Rq5");
    auto second = Plug("RQ5-0002", "Right Rq5");
    OpenConnected();
    SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
    ASSERT_EQ(Process().device.GetSerial(), "RQ5-0002");
    // Zone record (3, 5) and uniqueId come from the full read, and both must survive the first
    // device going.
    ASSERT_TRUE(Process().IsRecordKnown(ZoneRecord(3, 5)));
    const std::string uniqueId = Process().uniqueId;
    second->ClearLog();

    // Removing the earlier device moves the current one from list index 1 to index 0.
    first->Unplug();
    Advance(1250);

    EXPECT_EQ(Process().device.GetSerial(), "RQ5-0002");
    CCMenuSelectorEx* menu = Page().deviceMenu;
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].label, "Right Rq5");
    EXPECT_EQ(menu->value, 0) << "the menu names the same device at its new place";
    EXPECT_TRUE(Process().IsRecordKnown(ZoneRecord(3, 5)));
    EXPECT_EQ(Process().uniqueId, uniqueId);
    // A zone request would mean a second full read.
    for (const auto& r : second->Requests())
        EXPECT_NE(r.type, HID_TYPE_ZONE) << "no second full read";
    EXPECT_EQ(Writes(*second), 0u);
    EXPECT_TRUE(alerts.errors.empty());
}
