#pragma once

#include <string>

#include "device/HidBus.h"

// The Linux hidraw bus: devices from <sysRoot>/hidrawN/device/uevent (HID_ID,
// HID_UNIQ), nodes at <devRoot>/hidrawN. Output reports are written with report
// id 0 in front; input reports come from HIDIOCGINPUT. Every call polls the node
// first, so a hang-up is seen before the node is used.
class HidrawBus : public HidBus
{
public:
    HidrawBus(std::string sysRoot = "/sys/class/hidraw", std::string devRoot = "/dev", int writeTimeoutMs = 1000);

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidConnection> Open(const HidDeviceInfo& device, int& error) override;

private:
    std::string sysRoot;
    std::string devRoot;
    int writeTimeoutMs;
};
