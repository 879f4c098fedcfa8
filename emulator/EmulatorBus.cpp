/*
 * Presents emulated devices as an HID bus. Enumerate lists each attached device under a path fixed
 * by its slot, with its generation as the identity. Open hands out a connection only while both
 * still match. A connection keeps the generation it was opened in, so after any unplug or replug
 * every send or read on it returns -1. Every connection shares one counter with the bus, raised in
 * its constructor and lowered in its destructor.
 */
#include "emulator/EmulatorBus.h"

#include <cerrno>
#include <string>
#include <utility>

namespace
{
std::string NodePath(size_t slot)
{
    // The path depends only on the slot, so a replugged device is listed again under the same
    // path. Only the identity tells the two plug-ins apart.
    return "emulator/hidraw" + std::to_string(slot);
}

class EmulatorConnection : public HidConnection
{
public:
    EmulatorConnection(std::shared_ptr<Rq5Emulator> device, u32 generation, std::shared_ptr<int> live)
        : device(std::move(device)), generation(generation), live(std::move(live))
    {
        ++*this->live;
    }
    ~EmulatorConnection() override { --*live; }
    EmulatorConnection(const EmulatorConnection&) = delete;
    EmulatorConnection& operator=(const EmulatorConnection&) = delete;

    int SendOutputReport(const u8 report[HID_REPORT_SIZE]) override
    {
        return IsGone() ? -1 : device->OnOutputReport(report);
    }

    int GetInputReport(u8 answer[HID_REPORT_SIZE]) override
    {
        return IsGone() ? -1 : device->OnInputReport(answer);
    }

    bool IsGone() override { return !device->IsAttached() || device->Generation() != generation; }

private:
    std::shared_ptr<Rq5Emulator> device;
    u32 generation;
    std::shared_ptr<int> live;
};
}

void EmulatorBus::Add(std::shared_ptr<Rq5Emulator> device)
{
    devices.push_back(std::move(device));
}

std::vector<HidDeviceInfo> EmulatorBus::Enumerate()
{
    std::vector<HidDeviceInfo> found;
    for (size_t slot = 0; slot < devices.size(); ++slot)
    {
        const Rq5Emulator& device = *devices[slot];
        if (!device.IsAttached())
            continue;
        HidDeviceInfo info;
        info.path = NodePath(slot);
        info.identity = std::to_string(device.Generation());
        info.vendorId = HID_VENDOR_ID;
        info.productId = device.ProductId();
        info.serial = device.Serial();
        found.push_back(std::move(info));
    }
    return found;
}

std::unique_ptr<HidConnection> EmulatorBus::Open(const HidDeviceInfo& info, int& error)
{
    if (info.serial)
    {
        const auto refusal = refusals.find(*info.serial);
        // A refusal of 0 stays in the map but lets the open through. An info without a serial is
        // never refused.
        if (refusal != refusals.end() && refusal->second != 0)
        {
            error = refusal->second;
            return nullptr;
        }
    }
    for (size_t slot = 0; slot < devices.size(); ++slot)
    {
        const auto& device = devices[slot];
        if (NodePath(slot) != info.path)
            continue;
        // A stale identity means the device was unplugged or replugged since it was enumerated,
        // which gives ENODEV. A path that matches no slot falls through to ENOENT.
        if (!device->IsAttached() || std::to_string(device->Generation()) != info.identity)
        {
            error = ENODEV;
            return nullptr;
        }
        ++opens;
        return std::make_unique<EmulatorConnection>(device, device->Generation(), live);
    }
    error = ENOENT;
    return nullptr;
}
