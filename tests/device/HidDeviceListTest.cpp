/*
 * Drives CHidDevice::RefreshDeviceList against emulated devices that are plugged in, unplugged and
 * re-plugged on the bus. The tests check the shared HidDeviceList, the handle passed in as the
 * current device, and the bus's open and connection counts. In these tests a refresh returns 0
 * when no current device is left, 1 when a current device was newly taken up, and 2 when the
 * current one was kept. The first refresh only starts watching the bus, so most tests begin with
 * FirstRefreshes.
 */
#include "EmulatorLink.h"

#include <cerrno>
#include <vector>

#include "device/HidProtocol.h"

namespace
{
bool Alive(CHidDevice& handle)
{
    const u8 index[4] = {};
    u8 data[16] = {};
    // Succeeds only while the handle's connection is open on a device that is still plugged in.
    return handle.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, index, data);
}
}

using HidDeviceListTest = EmulatorLink;

TEST_F(HidDeviceListTest, TheFirstRefreshOnlyStartsWatchingTheBus)
{
    Plug("A");
    // The device is already on the bus, yet nothing is listed before the second refresh.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_FALSE(current.HasDevice());
    EXPECT_TRUE(HidDeviceList.empty());
}

TEST_F(HidDeviceListTest, ADevicePluggedInIsTakenUpAndThenKept)
{
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    Plug("A");
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_EQ(current.GetSerial(), "A");
    EXPECT_TRUE(current.RefersTo(HidDeviceList.front()));
    // A refresh that keeps the same device returns 2, not 1.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_TRUE(Alive(current));
}

TEST_F(HidDeviceListTest, RemovingTheCurrentDeviceSwitchesToTheNextListed)
{
    auto a = Plug("A");
    Plug("B");
    EXPECT_EQ(FirstRefreshes(), 1);
    EXPECT_EQ(ListedSerials(), "A,B");
    EXPECT_EQ(current.GetSerial(), "A");

    a->Unplug();
    // The current device is gone, so the next listed one is taken up and the result is 1 again.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_EQ(current.GetSerial(), "B");
    EXPECT_EQ(ListedSerials(), "B");
    EXPECT_TRUE(Alive(current));
}

TEST_F(HidDeviceListTest, RemovingAnotherDeviceLeavesTheCurrentOne)
{
    Plug("A");
    auto b = Plug("B");
    FirstRefreshes();
    b->Unplug();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_EQ(ListedSerials(), "A");
    EXPECT_EQ(current.GetSerial(), "A");
}

TEST_F(HidDeviceListTest, ADeviceThatComesBackIsListedBehindThoseThatStayed)
{
    auto a = Plug("A");
    Plug("B");
    FirstRefreshes();
    a->Unplug();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    a->PlugIn();
    // A device that is unplugged across a refresh loses its place and comes back at the end of the
    // list.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_EQ(ListedSerials(), "B,A");
    EXPECT_EQ(current.GetSerial(), "B");
}

TEST_F(HidDeviceListTest, DevicesKeepTheirOrderAndNewOnesFollowInArrivalOrder)
{
    auto a = Plug("A");
    auto b = Plug("B");
    auto c = Plug("C");
    FirstRefreshes();
    EXPECT_EQ(ListedSerials(), "A,B,C");
    // A re-plug between two refreshes keeps B in its place, while D, being new, goes to the end.
    b->Replug();
    Plug("D");
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_EQ(ListedSerials(), "A,B,C,D");
    for (CHidDevice& entry : HidDeviceList)
        EXPECT_TRUE(Alive(entry)) << entry.GetSerial();
}

TEST_F(HidDeviceListTest, TheLastDeviceRemovedLeavesNoCurrentDevice)
{
    auto a = Plug("A");
    FirstRefreshes();
    a->Unplug();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_FALSE(current.HasDevice());
    EXPECT_EQ(current.GetSerial(), "");
    // No connection stays open once the last device is gone.
    EXPECT_EQ(bus->LiveConnections(), 0);
    a->PlugIn();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_TRUE(Alive(current));
}

TEST_F(HidDeviceListTest, AQuickReplugOfTheCurrentDeviceIsANewConnection)
{
    auto a = Plug("A");
    Plug("B");
    FirstRefreshes();
    a->Replug();
    // The old connection ended with the re-plug, so the handle fails until a refresh picks up the
    // new one.
    EXPECT_FALSE(Alive(current));
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_EQ(current.GetSerial(), "A");
    EXPECT_EQ(ListedSerials(), "A,B");
    EXPECT_TRUE(Alive(current));
    EXPECT_EQ(bus->LiveConnections(), 2);
}

TEST_F(HidDeviceListTest, ADeviceWithoutASerialNumberIsNeverListed)
{
    auto a = Plug("A");
    a->SetSerial(std::nullopt);
    EXPECT_EQ(FirstRefreshes(), 0);
    EXPECT_TRUE(HidDeviceList.empty());
    // A device without a serial is not even opened.
    EXPECT_EQ(bus->OpenCount(), 0);
}

TEST_F(HidDeviceListTest, ADeviceInItsUpdateModeIsNotListedUntilItReturns)
{
    auto a = Plug("A");
    FirstRefreshes();
    const u8 index[4] = {};
    u8 data[16] = {};
    // Writing the firmware update command puts the emulated device into its update mode, and
    // refreshes leave it unlisted while it stays there.
    EXPECT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_FIRMWARE_UPDATE, index, data));
    EXPECT_TRUE(a->IsUpdating());
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    a->ReturnFromUpdate();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_TRUE(Alive(current));
}

TEST_F(HidDeviceListTest, ADeviceIsOpenedOnceHoweverManyHandlesReferToIt)
{
    Plug("A");
    FirstRefreshes();
    EXPECT_EQ(bus->OpenCount(), 1);
    {
        // The copy shares the one open connection. It stays live after the list and the current
        // handle let go, and it closes when the copy leaves scope.
        CHidDevice second(current);
        EXPECT_EQ(bus->OpenCount(), 1);
        HidDeviceList.clear();
        current.Close();
        EXPECT_EQ(bus->LiveConnections(), 1);
        EXPECT_TRUE(Alive(second));
    }
    EXPECT_EQ(bus->LiveConnections(), 0);
}

TEST_F(HidDeviceListTest, ADeviceThatCannotBeOpenedIsNotListedAndTheNextOneIsTakenUp)
{
    Plug("A");
    Plug("B");
    bus->RefuseOpen("A", EACCES);
    EXPECT_EQ(FirstRefreshes(), 1);
    EXPECT_EQ(ListedSerials(), "B");
    EXPECT_EQ(current.GetSerial(), "B");
    EXPECT_TRUE(Alive(current));
    // TakeOpenFailures hands over the failures gathered so far and empties the store.
    const std::vector<HidOpenFailure> failures = CHidDevice::TakeOpenFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].serial, "A");
    EXPECT_EQ(failures[0].error, EACCES);

    // Tried again at every refresh, but told only once.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_TRUE(CHidDevice::TakeOpenFailures().empty());
    EXPECT_EQ(bus->LiveConnections(), 1);

    // Access granted: listed behind the others, the current device kept.
    bus->RefuseOpen("A", 0);
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_EQ(ListedSerials(), "B,A");
    EXPECT_EQ(current.GetSerial(), "B");
}

TEST_F(HidDeviceListTest, ADeviceThatCannotBeOpenedIsToldAgainEachTimeItIsPluggedIn)
{
    auto a = Plug("A");
    bus->RefuseOpen("A", EACCES);
    EXPECT_EQ(FirstRefreshes(), 0);
    EXPECT_FALSE(current.HasDevice());
    EXPECT_EQ(CHidDevice::TakeOpenFailures().size(), 1u);

    // Unplugging forgets that the failure was reported, so plugging in again reports it once more.
    a->Unplug();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_TRUE(CHidDevice::TakeOpenFailures().empty());
    a->PlugIn();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_EQ(CHidDevice::TakeOpenFailures().size(), 1u);
    EXPECT_TRUE(HidDeviceList.empty());
    EXPECT_EQ(bus->LiveConnections(), 0);
}

TEST_F(HidDeviceListTest, OfTwoUnitsWithTheSameSerialTheCurrentOneIsKnownByItsConnection)
{
    Plug("A");
    auto second = Plug("A");
    FirstRefreshes();
    ASSERT_EQ(HidDeviceList.size(), 2u);
    EXPECT_TRUE(current.RefersTo(HidDeviceList[0]));
    // Picks the second unit by assignment; the refresh keeps it by its connection even though both
    // share serial A.
    current = HidDeviceList[1];
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 2);
    EXPECT_TRUE(current.RefersTo(HidDeviceList[1]));

    // The chosen unit re-plugged comes back as itself, not as the other one.
    second->Replug();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    ASSERT_EQ(HidDeviceList.size(), 2u);
    EXPECT_TRUE(current.RefersTo(HidDeviceList[1]));
    EXPECT_TRUE(Alive(current));

    // Gone for good: the first listed is taken up.
    second->Unplug();
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_TRUE(current.RefersTo(HidDeviceList[0]));
}
