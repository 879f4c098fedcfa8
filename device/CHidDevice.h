#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/HidBus.h"

// One connection of a device on the bus, shared by every handle that refers to
// it. The device is opened by the first handle and closed when the last lets go.
struct HidDeviceNode
{
    HidDeviceInfo info;
    std::shared_ptr<HidBus> bus;
    std::unique_ptr<HidConnection> connection; // null while closed, or when the open failed
    int openCount = 0;
    int openError = 0;            // errno of the last open that failed
    bool openFailureTold = false; // the failure to open this connection has been handed out
    bool dead = false;            // hung up while the bus still lists it: not taken up again
};

// A device found on the bus that could not be opened (no access to its node,
// most often): it is not listed, and is tried again at every refresh.
struct HidOpenFailure
{
    std::string serial;
    std::string path;
    int error = 0; // errno
};

using HidDeviceRef = std::shared_ptr<HidDeviceNode>;

// A copyable handle to one matched device, known by its serial number.
class CHidDevice
{
public:
    CHidDevice();
    CHidDevice(const CHidDevice& other);
    CHidDevice& operator=(const CHidDevice& other);
    ~CHidDevice();

    void Open();
    // Lets go of the device; the serial stays.
    void Close();

    // One request: the command report, then the 16 data bytes (direction 0) or
    // the answer into data (any other direction). Up to three attempts; false
    // at once without a device. A failed read leaves data as it was; a short
    // answer fills only its own length, which delivered receives when given.
    bool Transfer(u32 direction, u32 type, u32 command, const u8* index, u8* data, u32* delivered = nullptr);

    // Scans the bus and settles current. 0: no device listed, current closed and
    // cleared. 1: current now refers to a new connection: the first listed
    // device, or its own device when that came back under the same serial.
    // 2: current's connection is still listed and current is unchanged.
    // Only devices that open are listed.
    static int RefreshDeviceList(CHidDevice& current);

    // The devices that refreshes found but could not open since the last call,
    // each connection once.
    static std::vector<HidOpenFailure> TakeOpenFailures();

    // Queue a device found or lost by a scan; the refresh applies the queues.
    static void OnDeviceMatched(const HidDeviceRef& device);
    static void OnDeviceRemoved(const HidDeviceRef& device);

    // The bus to scan from the next refresh on (the hidraw nodes of the system
    // unless set). Empties the device list and forgets every device seen.
    static void SetBus(std::shared_ptr<HidBus> bus);

    const std::string& GetSerial() const { return serial; }
    bool HasDevice() const { return device != nullptr; }
    bool IsOpen() const { return device != nullptr && device->connection != nullptr; }
    bool RefersTo(const CHidDevice& other) const { return device != nullptr && device == other.device; }

private:
    CHidDevice(std::string serial, HidDeviceRef device);

    std::string serial;
    HidDeviceRef device;
};

// The devices currently found, in the order of the device menu.
extern std::vector<CHidDevice> HidDeviceList;
