/*
 * Checks CHidDevice::Transfer's retries and failure handling against one emulated device that
 * rejects, fails or shortens reports on request. The fixture plugs in the device, refreshes until
 * it is current and clears its log, so each test sees only its own reports. Offered turns that log
 * into report kinds, each paired with whether it was accepted.
 */
#include "EmulatorLink.h"

#include <array>
#include <vector>

#include "device/HidProtocol.h"
#include "device/HidRequests.h"

namespace
{
using Kind = Rq5Emulator::ReportKind;

std::vector<std::pair<Kind, bool>> Offered(const Rq5Emulator& device)
{
    std::vector<std::pair<Kind, bool>> out;
    for (const auto& report : device.Reports())
        out.emplace_back(report.kind, report.accepted);
    return out;
}
}

class HidTransferTest : public EmulatorLink
{
protected:
    void SetUp() override
    {
        EmulatorLink::SetUp();
        device = Plug("A");
        FirstRefreshes();
        device->ClearLog();
    }

    std::shared_ptr<Rq5Emulator> device;
    const u8 zeroIndex[4] = {};
};

TEST_F(HidTransferTest, AHandleWithoutADeviceSendsNothing)
{
    CHidDevice empty;
    u8 data[16] = {};
    EXPECT_FALSE(empty.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, zeroIndex, data));
    EXPECT_TRUE(device->Reports().empty());
}

TEST_F(HidTransferTest, AWriteRetriesItsCommandReportUntilTheThirdAttempt)
{
    // Two rejected command reports are retried; the third attempt goes through, and the data
    // report follows.
    device->RejectOutputReports(2);
    u8 data[16] = {2};
    EXPECT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, zeroIndex, data));
    const std::vector<std::pair<Kind, bool>> expected = {
        {Kind::Command, false}, {Kind::Command, false}, {Kind::Command, true}, {Kind::Data, true}};
    EXPECT_EQ(Offered(*device), expected);
    EXPECT_EQ(device->Settings().activeConfig, 2);
}

TEST_F(HidTransferTest, AFailedDataReportIsRetriedFromTheCommandReport)
{
    // The expected log has the data report rejected once, then the whole transfer restarts from
    // the command report, and the device records a single request.
    device->RejectOutputReports(1, 1);
    u8 data[16] = {3};
    EXPECT_TRUE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, zeroIndex, data));
    const std::vector<std::pair<Kind, bool>> expected = {
        {Kind::Command, true}, {Kind::Data, false}, {Kind::Command, true}, {Kind::Data, true}};
    EXPECT_EQ(Offered(*device), expected);
    EXPECT_EQ(device->Settings().activeConfig, 3);
    EXPECT_EQ(device->Requests().size(), 1u);
}

TEST_F(HidTransferTest, ThreeFailedAttemptsGiveFalse)
{
    // After three failed attempts no more reports are sent, and the setting stays 0.
    device->RejectOutputReports(3);
    u8 data[16] = {1};
    EXPECT_FALSE(current.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, zeroIndex, data));
    EXPECT_EQ(device->Reports().size(), 3u);
    EXPECT_EQ(device->Settings().activeConfig, 0);
}

TEST_F(HidTransferTest, AReadThatFailsThreeTimesLeavesTheBufferAsItWas)
{
    // Nothing is copied into the buffer unless an input report arrives.
    device->FailInputReports(3);
    u8 data[16];
    std::fill(std::begin(data), std::end(data), 0x5A);
    EXPECT_FALSE(current.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_VERSION, zeroIndex, data));
    for (u8 byte : data)
        EXPECT_EQ(byte, 0x5A);
}

TEST_F(HidTransferTest, AReadFailingOnceSucceedsOnTheNextAttempt)
{
    device->FailInputReports(1);
    device->SetVersion({1, 2, 3, 4, 5, 6});
    u8 data[16] = {};
    EXPECT_TRUE(current.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_VERSION, zeroIndex, data));
    EXPECT_EQ(data[5], 6);
    const std::vector<std::pair<Kind, bool>> expected = {
        {Kind::Command, true}, {Kind::Input, false}, {Kind::Command, true}, {Kind::Input, true}};
    EXPECT_EQ(Offered(*device), expected);
}

TEST_F(HidTransferTest, AShortAnswerFillsOnlyItsOwnLength)
{
    device->Settings().name = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
    // The answer is cut to 10 bytes; bytes past it keep their earlier 0x5A.
    device->ShortenAnswers(1, 10);
    u8 data[16];
    std::fill(std::begin(data), std::end(data), 0x5A);
    EXPECT_TRUE(current.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, zeroIndex, data));
    EXPECT_EQ(std::string(data, data + 10), "abcdefghij");
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ(data[i], 0x5A);
}

TEST_F(HidTransferTest, AnyNonZeroDirectionIsARead)
{
    device->Settings().latencyTest = 1;
    u8 data[16] = {};
    // Direction 2 goes out as a read, with byte 4 of the command report set to HID_DIR_READ.
    EXPECT_TRUE(current.Transfer(2, HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, zeroIndex, data));
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(device->Reports().front().bytes[4], HID_DIR_READ);
}

TEST_F(HidTransferTest, AVanishedDeviceFailsWithoutSending)
{
    // Once its device is gone the handle fails at once, without offering any report.
    device->Unplug();
    u8 data[16] = {};
    EXPECT_FALSE(current.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_VERSION, zeroIndex, data));
    EXPECT_TRUE(device->Reports().empty());
}
