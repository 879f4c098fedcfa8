/*
 * Wraps the emulator bus so that scripts see each request as soon as a device takes it. Open wraps
 * each connection in a LoggedConnection, which calls SayNewRequests after every output report it
 * sends and every input report it reads. SayNewRequests walks all the added devices. For each one
 * it says the requests and violations past the counts already said, then moves the counts up, so
 * each line is said once.
 */
#include "tests/e2e/editor/RequestLogBus.h"

#include <cstdio>

#include "tests/e2e/editor/Say.h"

namespace
{
// Gives two lowercase hex digits per byte with no separators; for example, {1, 0, 0, 0} gives
// "01000000".
std::string Hex(const u8* bytes, size_t count)
{
    std::string text;
    char two[3];
    for (size_t i = 0; i < count; ++i)
    {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        text += two;
    }
    return text;
}

class LoggedConnection : public HidConnection
{
public:
    LoggedConnection(std::unique_ptr<HidConnection> inner, RequestLogBus& bus) : inner(std::move(inner)), bus(bus) {}

    int SendOutputReport(const u8 report[HID_REPORT_SIZE]) override
    {
        // The inner call runs first, so the device has already logged the request when the lines
        // are said.
        const int result = inner->SendOutputReport(report);
        bus.SayNewRequests();
        return result;
    }
    int GetInputReport(u8 answer[HID_REPORT_SIZE]) override
    {
        const int result = inner->GetInputReport(answer);
        bus.SayNewRequests();
        return result;
    }
    bool IsGone() override { return inner->IsGone(); }

private:
    std::unique_ptr<HidConnection> inner;
    RequestLogBus& bus;
};
} // namespace

std::unique_ptr<HidConnection> RequestLogBus::Open(const HidDeviceInfo& device, int& error)
{
    std::unique_ptr<HidConnection> inner = bus.Open(device, error);
    if (inner == nullptr)
        return nullptr;
    // A failed open returns nullptr, with error left as the inner bus set it.
    return std::make_unique<LoggedConnection>(std::move(inner), *this);
}

std::shared_ptr<Rq5Emulator> RequestLogBus::Add(const std::string& serial, const std::string& name)
{
    auto device = std::make_shared<Rq5Emulator>(serial, name);
    bus.Add(device);
    // Both counts start at zero, so every request the new device takes is said.
    devices.push_back({device, 0, 0});
    return device;
}

std::shared_ptr<Rq5Emulator> RequestLogBus::Find(const std::string& serial) const
{
    // Serial() is compared as an optional, so a device without a serial never matches.
    for (const Logged& logged : devices)
        if (logged.device->Serial() == serial)
            return logged.device;
    return nullptr;
}

void RequestLogBus::SayNewRequests()
{
    for (Logged& logged : devices)
    {
        const auto& requests = logged.device->Requests();
        for (; logged.said < requests.size(); ++logged.said)
            Say(Line(logged.device->Serial().value_or("-"), requests[logged.said]));
        const auto& violations = logged.device->Violations();
        for (; logged.violationsSaid < violations.size(); ++logged.violationsSaid)
            Say("violation " + logged.device->Serial().value_or("-") + " " + violations[logged.violationsSaid]);
    }
}

std::string RequestLogBus::Line(const std::string& serial, const Rq5Emulator::Request& request)
{
    // For example, a write with type 2, command 5, index bytes {1, 0, 0, 0} and data {2} to
    // "RQ5-0001" gives "request RQ5-0001 write 2 5 01000000 02".
    return "request " + serial + (request.direction == HID_DIR_WRITE ? " write " : " read ") +
           std::to_string(request.type) + " " + std::to_string(request.command) + " " +
           Hex(request.index.data(), request.index.size()) + " " + Hex(request.data.data(), request.data.size());
}
