#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/HidBus.h"
#include "emulator/EmulatorBus.h"
#include "emulator/Rq5Emulator.h"

// The emulator bus, with one line said for every request a device receives:
//   request <serial> <write|read> <type> <command> <index hex> <data hex>
// said as soon as the device has taken it, so a script can wait for it, and
//   violation <serial> <text>
// for every request that breaks the protocol.
class RequestLogBus : public HidBus
{
public:
    std::vector<HidDeviceInfo> Enumerate() override { return bus.Enumerate(); }
    std::unique_ptr<HidConnection> Open(const HidDeviceInfo& device, int& error) override;

    // A new device on the bus, plugged in.
    std::shared_ptr<Rq5Emulator> Add(const std::string& serial, const std::string& name);
    std::shared_ptr<Rq5Emulator> Find(const std::string& serial) const;
    // Says the requests the devices took since the last call.
    void SayNewRequests();

    static std::string Line(const std::string& serial, const Rq5Emulator::Request& request);

private:
    struct Logged
    {
        std::shared_ptr<Rq5Emulator> device;
        size_t said = 0;
        size_t violationsSaid = 0;
    };

    EmulatorBus bus;
    std::vector<Logged> devices;
};
