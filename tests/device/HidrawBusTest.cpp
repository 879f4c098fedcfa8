/*
 * Tests the hidraw bus against a sysfs tree and a /dev folder built under a fresh temporary
 * directory. Each hidrawN entry links to a HID folder holding a uevent file, and /dev/hidrawN can
 * be backed by a raw pseudo-terminal whose master side the test reads from or closes. Enumerate is
 * checked for order, ids, serials and identity. Open and the connection calls are checked through
 * what arrives on the master, or after the master is closed. The last two tests put the bus behind
 * CHidDevice and drive RefreshDeviceList, Transfer and TakeOpenFailures.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "device/CHidDevice.h"
#include "device/HidrawBus.h"

namespace fs = std::filesystem;

namespace
{
// Eight upper-case hex digits of HID_VENDOR_ID, refilled by each SetUp; AddNode uses its last four
// and Uevent all eight.
char VendorHex[16];

// A sysfs tree and a /dev folder in a temporary directory. Device nodes are
// symbolic links to the slave side of a pseudo-terminal in raw mode.
class HidrawFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so after the call the array holds the created
        // directory's name.
        char pattern[] = "/tmp/rq5-hidraw-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        // sys holds the hidrawN entries, dev the node links, and devices the HID folders that the
        // entries' device links point to.
        fs::create_directories(root / "sys");
        fs::create_directories(root / "dev");
        fs::create_directories(root / "devices");
        std::snprintf(VendorHex, sizeof VendorHex, "%08X", HID_VENDOR_ID);
    }

    void TearDown() override
    {
        // The bus is dropped from CHidDevice before the tree it reads is removed.
        CHidDevice::SetBus(nullptr);
        // Tests that close a master themselves set its slot to -1, so it is not closed twice.
        for (int fd : masters)
            if (fd >= 0)
                ::close(fd);
        fs::remove_all(root);
    }

    // hidrawN with a HID device of this sequence number and uevent text.
    void AddNode(int n, int sequence, const std::string& uevent)
    {
        // The sequence only changes the folder's suffix: sequence 2 gives a name ending in
        // ".1002". A replug test relies on this, because a new sequence gives a new folder behind
        // the same hidrawN.
        const std::string hidName = "0003:" + std::string(VendorHex + 4) + ":0001." + std::to_string(1000 + sequence);
        fs::create_directories(root / "devices" / hidName);
        std::ofstream(root / "devices" / hidName / "uevent") << uevent;
        const fs::path node = root / "sys" / ("hidraw" + std::to_string(n));
        // Removing the old entry lets a second call with the same n replace its device link.
        fs::remove_all(node);
        fs::create_directories(node);
        fs::create_directory_symlink(root / "devices" / hidName, node / "device");
    }

    std::string Uevent(const char* product, const char* serial) const
    {
        std::string text = "DRIVER=hid-generic\nHID_ID=0003:" + std::string(VendorHex) + ":" + product +
                           "\nHID_NAME=Rq5\n";
        // With a null serial the HID_UNIQ line is left out; the enumeration test expects no serial
        // in that case.
        if (serial != nullptr)
            text += std::string("HID_UNIQ=") + serial + "\n";
        return text + "MODALIAS=hid:whatever\n";
    }

    // Backs /dev/hidrawN with a fresh pseudo-terminal; returns the master side.
    int AddPty(int n)
    {
        int master = -1, slave = -1;
        termios raw{};
        // Raw mode keeps the terminal from altering the written report bytes.
        cfmakeraw(&raw);
        if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
            return -1;
        // The slave is closed once its name is known; the bus opens it again through the symlink.
        const std::string slaveName = ::ttyname(slave);
        ::close(slave);
        const fs::path link = root / "dev" / ("hidraw" + std::to_string(n));
        fs::remove(link);
        fs::create_symlink(slaveName, link);
        // The master stays open; closing it hangs up the slave, which is how tests make a node go
        // away.
        masters.push_back(master);
        return master;
    }

    // Each call builds a new bus over the same sys and dev folders.
    HidrawBus Bus() const { return HidrawBus((root / "sys").string(), (root / "dev").string(), 100); }

    fs::path root;
    std::vector<int> masters;
    int error = 0; // why the last open failed
};

// Waits up to one second for data; returns 0 on timeout or poll failure, and otherwise whatever
// read returns, which may be -1.
int ReadAvailable(int fd, u8* buffer, int size)
{
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 1000) <= 0)
        return 0;
    return static_cast<int>(::read(fd, buffer, static_cast<size_t>(size)));
}

// Reports written one after the other may reach the terminal's other end in one
// read or in several: gathers until `wanted` bytes came or nothing more comes.
int ReadBytes(int fd, u8* buffer, int wanted)
{
    int got = 0;
    while (got < wanted)
    {
        const int n = ReadAvailable(fd, buffer + got, wanted - got);
        // Stops at the first empty wait, so fewer than `wanted` bytes can be returned.
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}
}

TEST_F(HidrawFixture, EnumeratesNodesInNumericOrderWithIdsAndSerials)
{
    AddNode(10, 1, Uevent("00000001", "SER-10"));
    AddNode(2, 2, Uevent("00008001", "SER-2"));
    AddNode(3, 3, Uevent("00000001", nullptr));
    // Has no HID_ID line; together with the non-numeric hidrawX entry, it is expected to be
    // skipped.
    AddNode(4, 4, "HID_NAME=broken\n");
    fs::create_directories(root / "sys" / "hidrawX");

    const auto found = Bus().Enumerate();
    // Three of the five entries remain, in numeric order 2, 3, 10 rather than the text order "10",
    // "2", "3"; product text "00008001" reads as 0x8001.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path, (root / "dev" / "hidraw2").string());
    EXPECT_EQ(found[0].productId, 0x8001);
    EXPECT_EQ(found[0].vendorId, HID_VENDOR_ID);
    EXPECT_EQ(found[0].serial, std::optional<std::string>("SER-2"));
    EXPECT_FALSE(found[1].serial.has_value());
    EXPECT_EQ(found[2].path, (root / "dev" / "hidraw10").string());
    EXPECT_EQ(found[2].serial, std::optional<std::string>("SER-10"));
}

TEST_F(HidrawFixture, AReplugOnTheSameNodeHasANewIdentity)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    const std::string before = Bus().Enumerate().at(0).identity;
    // Same hidraw0, new HID folder behind it.
    AddNode(0, 2, Uevent("00000001", "S"));
    EXPECT_NE(Bus().Enumerate().at(0).identity, before);
}

TEST_F(HidrawFixture, OutputReportsAreWrittenWithReportIdZeroInFront)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    const int master = AddPty(0);
    ASSERT_GE(master, 0);
    HidrawBus bus = Bus();
    auto connection = bus.Open(bus.Enumerate().at(0), error);
    ASSERT_NE(connection, nullptr);

    u8 report[16];
    for (int i = 0; i < 16; ++i)
        report[i] = static_cast<u8>(0x0A + i); // 0x0A first: no newline translation on the way
    EXPECT_EQ(connection->SendOutputReport(report), 0);
    u8 framed[32] = {};
    // Seventeen bytes arrive: report id 0, then the 16 report bytes.
    ASSERT_EQ(ReadAvailable(master, framed, sizeof framed), 17);
    EXPECT_EQ(framed[0], 0);
    EXPECT_EQ(std::memcmp(framed + 1, report, 16), 0);
    EXPECT_FALSE(connection->IsGone());
}

TEST_F(HidrawFixture, AnInputReportThatTheNodeCannotGiveFailsAndLeavesTheBuffer)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    ASSERT_GE(AddPty(0), 0);
    HidrawBus bus = Bus();
    auto connection = bus.Open(bus.Enumerate().at(0), error);
    ASSERT_NE(connection, nullptr);
    u8 answer[16];
    std::memset(answer, 0x5A, sizeof answer);
    // The terminal never answers, so the call fails with -1 and the buffer keeps its 0x5A fill.
    EXPECT_EQ(connection->GetInputReport(answer), -1);
    EXPECT_EQ(answer[0], 0x5A);
    EXPECT_FALSE(connection->IsGone());
}

TEST_F(HidrawFixture, AHangUpMarksTheNodeGone)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    const int master = AddPty(0);
    HidrawBus bus = Bus();
    auto connection = bus.Open(bus.Enumerate().at(0), error);
    ASSERT_NE(connection, nullptr);
    ::close(master);
    masters.back() = -1;
    u8 report[16] = {};
    EXPECT_EQ(connection->SendOutputReport(report), -1);
    EXPECT_TRUE(connection->IsGone());
    u8 answer[16] = {};
    EXPECT_EQ(connection->GetInputReport(answer), -1);
}

TEST_F(HidrawFixture, AMissingNodeDoesNotOpen)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    HidrawBus bus = Bus();
    // No pseudo-terminal was added, so /dev/hidraw0 is missing and the open reports ENOENT.
    EXPECT_EQ(bus.Open(bus.Enumerate().at(0), error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

TEST_F(HidrawFixture, TheDeviceListFindsWritesToAndDropsAHidrawDevice)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    AddNode(1, 2, Uevent("00000002", "OTHER-PRODUCT"));
    const int master = AddPty(0);
    CHidDevice::SetBus(std::make_shared<HidrawBus>(Bus()));
    CHidDevice current;
    // The first refresh returns 0 and the second returns 1 with a single device listed, although
    // two nodes exist.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_EQ(HidDeviceList.size(), 1u);
    EXPECT_EQ(current.GetSerial(), "S");

    const u8 index[4] = {1, 2, 0, 0};
    u8 data[16] = {7};
    EXPECT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_ZONE, HID_ZONE_BLOCK, index, data));
    u8 framed[64] = {};
    // The write arrives as two 17-byte reports: the second starts at byte 17 with id 0, and its
    // first data byte is data[0], 7.
    EXPECT_EQ(ReadBytes(master, framed, 34), 34);
    EXPECT_EQ(framed[0], 0);
    EXPECT_EQ(framed[17], 0);
    EXPECT_EQ(framed[18], 7);

    // The node hangs up while sysfs still lists it: the refresh drops it.
    ::close(master);
    masters.back() = -1;
    // sysfs still lists hidraw0, but the hung-up connection makes the refresh return 0 and empty
    // the list.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_TRUE(HidDeviceList.empty());
}

TEST_F(HidrawFixture, ADeviceWhoseNodeDoesNotOpenIsNotListedAndIsTakenUpOnceItOpens)
{
    AddNode(0, 1, Uevent("00000001", "S"));
    CHidDevice::SetBus(std::make_shared<HidrawBus>(Bus()));
    CHidDevice current;
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 0);
    EXPECT_FALSE(current.HasDevice());
    EXPECT_TRUE(HidDeviceList.empty());
    // Both refreshes failed on the same node, yet one failure is recorded, carrying its serial,
    // node path and ENOENT.
    const std::vector<HidOpenFailure> failures = CHidDevice::TakeOpenFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].serial, "S");
    EXPECT_EQ(failures[0].path, (root / "dev" / "hidraw0").string());
    EXPECT_EQ(failures[0].error, ENOENT);

    // The node becomes reachable, as it does once the udev rule is installed.
    const int master = AddPty(0);
    ASSERT_GE(master, 0);
    // Once the link exists the refresh returns 1, and the failure list has been emptied by the
    // earlier take.
    EXPECT_EQ(CHidDevice::RefreshDeviceList(current), 1);
    EXPECT_EQ(current.GetSerial(), "S");
    EXPECT_TRUE(CHidDevice::TakeOpenFailures().empty());
    const u8 index[4] = {};
    u8 data[16] = {};
    EXPECT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, index, data));
}
