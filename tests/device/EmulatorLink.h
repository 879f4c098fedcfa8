#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/CHidDevice.h"
#include "emulator/EmulatorBus.h"

// A device link over a bus of emulated devices; every test ends with the
// emulators' strict mode having recorded nothing.
class EmulatorLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_shared<EmulatorBus>();
        CHidDevice::SetBus(bus);
    }

    void TearDown() override
    {
        for (const auto& device : devices)
            EXPECT_TRUE(device->Violations().empty()) << device->Violations().front();
        CHidDevice::SetBus(nullptr);
    }

    std::shared_ptr<Rq5Emulator> Plug(const std::string& serial)
    {
        auto device = std::make_shared<Rq5Emulator>(serial);
        bus->Add(device);
        devices.push_back(device);
        return device;
    }

    // Creates the manager, then lists what is plugged in.
    int FirstRefreshes()
    {
        CHidDevice::RefreshDeviceList(current);
        return CHidDevice::RefreshDeviceList(current);
    }

    std::string ListedSerials() const
    {
        std::string out;
        for (const CHidDevice& entry : HidDeviceList)
            out += (out.empty() ? "" : ",") + entry.GetSerial();
        return out;
    }

    std::shared_ptr<EmulatorBus> bus;
    std::vector<std::shared_ptr<Rq5Emulator>> devices;
    CHidDevice current;
};
