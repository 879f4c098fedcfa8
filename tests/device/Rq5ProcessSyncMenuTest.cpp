/*
 * Tests how the process rebuilds its device-choice menu from the listed HID devices. The fixture
 * plugs two named emulators, connects, and adds three helpers. MakeCurrent points the process at
 * one list entry. Items flattens the page menu into label/value pairs and checks that each entry
 * has no submenu or short label. SelectionsReported collects the device-select values sent to the
 * manager. Each test arranges a failure, rename, missing page or unplug, calls RefreshDeviceMenu,
 * and then compares the items, the shown value, the reported selections and the name reads the
 * emulators logged.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "tests/device/Rq5ProcessSyncFixture.h"

namespace
{
// One menu entry reduced to its label and value, equal only when both match; the stream operator
// below lets gtest print a readable vector on mismatch.
struct Item
{
    std::string label;
    u32 value;
    bool operator==(const Item& o) const { return label == o.label && value == o.value; }
};

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{\"" << item.label << "\", " << item.value << "}";
}

class DeviceSyncMenu : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        alpha = PlugNamed("RQ5-A", "Alpha stage");
        beta = PlugNamed("RQ5-B", "Beta rehearsal");
        Connect();
        // The tests rely on entry 0 being alpha and entry 1 being beta, so the list size and order
        // are checked before any test runs.
        ASSERT_EQ(HidDeviceList.size(), 2u);
        ASSERT_EQ(HidDeviceList[0].GetSerial(), "RQ5-A");
    }

    // Uses at(), so an entry past the list end throws instead of reading out of range.
    void MakeCurrent(size_t entry) { process.device = HidDeviceList.at(entry); }

    std::vector<Item> Items() const
    {
        std::vector<Item> out;
        for (const CCMenuItem& item : page.deviceMenu->items)
        {
            // These checks run inside the helper so that every item is verified while it is
            // flattened.
            EXPECT_EQ(item.submenu, nullptr);
            EXPECT_TRUE(item.shortLabel.empty());
            out.push_back({item.label, item.value});
        }
        return out;
    }

    std::vector<i32> SelectionsReported() const
    {
        std::vector<i32> out;
        for (const auto& change : manager.changes)
        {
            // Any report of a parameter other than the device choice fails here, so the returned
            // list holds only selection values.
            EXPECT_EQ(change.id, PARAM_DEVICE_SELECT);
            out.push_back(change.value);
        }
        return out;
    }

    std::shared_ptr<Rq5Emulator> alpha;
    std::shared_ptr<Rq5Emulator> beta;
};
}

TEST_F(DeviceSyncMenu, TwoDevicesTheSecondCurrentAreListedByNameWithTheSecondSelectedAndReported)
{
    MakeCurrent(1);
    // Clearing the logs first makes the emulators' request counts cover just this rebuild.
    ClearLogs();

    process.RefreshDeviceMenu();

    EXPECT_EQ(Items(), (std::vector<Item>{{"Alpha stage", 0}, {"Beta rehearsal", 1}}));
    EXPECT_EQ(page.deviceMenu->value, 1);
    EXPECT_EQ(SelectionsReported(), (std::vector<i32>{1}));
    for (const auto& device : {alpha, beta})
    {
        // Each device gets exactly one read during a rebuild: its name, with all four index bytes
        // zero.
        ASSERT_EQ(device->Requests().size(), 1u);
        const Rq5Emulator::Request& read = device->Requests()[0];
        EXPECT_EQ(read.direction, HID_DIR_READ);
        EXPECT_EQ(read.type, HID_TYPE_GLOBAL);
        EXPECT_EQ(read.command, HID_CMD_DEVICE_NAME);
        EXPECT_EQ(read.index, (std::array<u8, 4>{0, 0, 0, 0}));
    }
}

TEST_F(DeviceSyncMenu, ARebuildThatKeepsTheSelectionReportsNothing)
{
    MakeCurrent(1);
    process.RefreshDeviceMenu();
    // The second rebuild keeps selection 1, so the single report comes from the first rebuild
    // alone.
    process.RefreshDeviceMenu();

    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(SelectionsReported(), (std::vector<i32>{1}));
}

TEST_F(DeviceSyncMenu, TheCurrentDeviceWhoseNameCannotBeReadStaysCurrentWithoutAnItem)
{
    MakeCurrent(1);
    process.RefreshDeviceMenu();
    manager.changes.clear();
    // With beta's input reports failing, the next rebuild cannot read beta's name.
    beta->FailInputReports(3);

    process.RefreshDeviceMenu();

    EXPECT_EQ(Items(), (std::vector<Item>{{"Alpha stage", 0}}));
    EXPECT_EQ(page.deviceMenu->value, 1);
    // The menu value stays 1 even though no item carries that value any more.
    EXPECT_EQ(page.deviceMenu->FindItemText(1, false), nullptr);
    EXPECT_TRUE(manager.changes.empty()) << "no switch to another device is reported";
    EXPECT_EQ(Table().GetValue(PARAM_DEVICE_SELECT), 1.0f);

    // A refresh of every control, processed through the pending queue, must not move the menu off
    // the current device.
    process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    process.ProcessPending();
    EXPECT_EQ(page.deviceMenu->value, 1) << "a later refresh of every control keeps it";
    EXPECT_TRUE(manager.changes.empty());
}

TEST_F(DeviceSyncMenu, AnotherDeviceWhoseNameCannotBeReadIsLeftOut)
{
    MakeCurrent(1);
    // Alpha's name read fails, so beta alone is listed, keeping its list entry 1 as its value
    // rather than its position 0 in the menu.
    alpha->FailInputReports(3);

    process.RefreshDeviceMenu();

    EXPECT_EQ(Items(), (std::vector<Item>{{"Beta rehearsal", 1}}));
    EXPECT_EQ(page.deviceMenu->value, 1);
    EXPECT_EQ(SelectionsReported(), (std::vector<i32>{1}));
}

TEST_F(DeviceSyncMenu, AShortNameAnswerCarriesNoBytesOfTheNameBeforeIt)
{
    // A name that fills all 16 bytes with no terminator is still shown whole, and beta's 4-byte
    // answer shows "Beta" with nothing left over from alpha's longer answer.
    alpha->Settings().name = {'S', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'c', 'h', 'a', 'r', 's', ' ', 'o', 'k'};
    beta->ShortenAnswers(1, 4);

    process.RefreshDeviceMenu();

    EXPECT_EQ(Items(), (std::vector<Item>{{"Sixteen chars ok", 0}, {"Beta", 1}}));
}

TEST_F(DeviceSyncMenu, ARenamedDeviceShowsItsNewNameAtTheNextRebuild)
{
    process.RefreshDeviceMenu();
    // The name is padded with zeros to 16 bytes; SendParameter writes it to alpha, so the next
    // rebuild reads it back as the new label.
    Table().SetData(PARAM_DEVICE_NAME, "Renamed\0\0\0\0\0\0\0\0\0");

    process.SendParameter(PARAM_DEVICE_NAME);
    process.RefreshDeviceMenu();

    EXPECT_EQ(Items(), (std::vector<Item>{{"Renamed", 0}, {"Beta rehearsal", 1}}));
}

TEST_F(DeviceSyncMenu, WithoutAPageTheNamesAreReadAndTheMenuIsLeftAlone)
{
    process.RefreshDeviceMenu();
    MakeCurrent(1);
    // With no page, the names are still read once per device, but the items stay as they were and
    // the value stays 0 even though entry 1 is now current.
    host.hasPage = false;
    ClearLogs();

    process.RefreshDeviceMenu();

    EXPECT_EQ(alpha->Requests().size(), 1u);
    EXPECT_EQ(beta->Requests().size(), 1u);
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(page.deviceMenu->value, 0);
    EXPECT_TRUE(manager.changes.empty());

    // A null host does not stop the name reads either: beta's log grows from 1 to 2.
    process.host = nullptr;
    process.RefreshDeviceMenu();
    EXPECT_EQ(beta->Requests().size(), 2u);
}

TEST_F(DeviceSyncMenu, WithNoDeviceListedTheMenuIsEmptyAndShowsEntryZero)
{
    MakeCurrent(1);
    process.RefreshDeviceMenu();
    alpha->Unplug();
    beta->Unplug();
    // Unplugging both emulators leaves the refreshed list empty.
    ASSERT_EQ(CHidDevice::RefreshDeviceList(process.device), 0);
    manager.changes.clear();

    process.RefreshDeviceMenu();

    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(page.deviceMenu->value, 0);
    // With an empty list the menu shows entry 0, and that 0 is reported as the selection.
    EXPECT_EQ(SelectionsReported(), (std::vector<i32>{0}));
}
