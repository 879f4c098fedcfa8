#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/HidProtocol.h"

// One HID device as a scan of the bus sees it.
struct HidDeviceInfo
{
    std::string path;     // the node to open
    std::string identity; // differs for every new connection, even on the same path
    u16 vendorId = 0;
    u16 productId = 0;
    std::optional<std::string> serial; // absent when the device reports none
};

// An open device node. Each call either succeeds or fails with -1; a failure
// that shows the device has vanished also makes IsGone true, for good.
class HidConnection
{
public:
    virtual ~HidConnection() = default;
    // Output report 0 with these 16 bytes. 0 on success, -1 on failure.
    virtual int SendOutputReport(const u8 report[HID_REPORT_SIZE]) = 0;
    // Input report 0: its data bytes (at most 16) into answer. The number of
    // bytes delivered, or -1 on failure (answer is then left as it was).
    virtual int GetInputReport(u8 answer[HID_REPORT_SIZE]) = 0;
    // True once the device has hung up or reported that it no longer exists.
    virtual bool IsGone() = 0;
};

// The bus the device link scans: the hidraw nodes of the system, or an emulator.
class HidBus
{
public:
    virtual ~HidBus() = default;
    // Every HID device present now, in a stable order. Entries that cannot be
    // read are left out.
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens the device; null when it cannot be opened, with error then set to
    // the errno value that says why.
    virtual std::unique_ptr<HidConnection> Open(const HidDeviceInfo& device, int& error) = 0;
};
