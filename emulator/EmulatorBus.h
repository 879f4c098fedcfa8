#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/HidBus.h"
#include "emulator/Rq5Emulator.h"

// A bus of emulated devices in place of the hidraw nodes. Each device keeps its
// node path across re-plugs, as the kernel hands a freed node number out again.
class EmulatorBus : public HidBus
{
public:
    void Add(std::shared_ptr<Rq5Emulator> device);

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidConnection> Open(const HidDeviceInfo& device, int& error) override;

    // Opens of the devices with this serial fail with this errno value, as a
    // node the user may not open does; 0 lets them open again.
    void RefuseOpen(const std::string& serial, int error) { refusals[serial] = error; }

    // Opens made so far, and connections still open.
    int OpenCount() const { return opens; }
    int LiveConnections() const { return *live; }

private:
    std::vector<std::shared_ptr<Rq5Emulator>> devices;
    std::map<std::string, int> refusals;
    int opens = 0;
    std::shared_ptr<int> live = std::make_shared<int>(0);
};
