/*
 * Times one emulated device's full read through Rq5Process and, in the same iteration, the bus
 * alone answering that read's recorded command reports on a second connection. A setup read checks
 * the request count and captures the commands. The timed loop then clears the emulator's log,
 * reads, replays the commands, and sums both times into per-request counters. The emulator bus is
 * installed globally for the run and removed again on both the early and the normal exit.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "device/CHidDevice.h"
#include "device/Rq5Process.h"
#include "emulator/EmulatorBus.h"

namespace
{
using Clock = std::chrono::steady_clock;
using Report = std::array<u8, HID_REPORT_SIZE>;

constexpr double kRequests = 70.0;

double Nanoseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::nano>(to - from).count();
}

// The full read of one emulated device, and in the same iteration the bus
// alone answering the same 70 command reports on a connection of its own; the
// difference is what the link and the model add per request.
void BM_DeviceFullRead(benchmark::State& state)
{
    auto bus = std::make_shared<EmulatorBus>();
    auto emulator = std::make_shared<Rq5Emulator>("RQ5-BENCH");
    bus->Add(emulator);
    CHidDevice::SetBus(bus);
    {
        Rq5Process process;
        process.Init();
        CHidDevice::RefreshDeviceList(process.device);
        // Only the second refresh's result is used, and connected is set only when that result is
        // exactly 1.
        process.connected = CHidDevice::RefreshDeviceList(process.device) == 1 ? 1 : 0;

        emulator->ClearLog();
        process.ReadAllFromDevice();
        std::vector<Report> commands;
        for (const Rq5Emulator::Report& report : emulator->Reports())
            if (report.kind == Rq5Emulator::ReportKind::Command)
                commands.push_back(report.bytes);
        // This early return skips the reset at the end, so the bus is removed here as well.
        if (emulator->Requests().size() != kRequests || commands.size() != kRequests)
        {
            state.SkipWithError("a full read is not 70 requests");
            CHidDevice::SetBus(nullptr);
            return;
        }
        int openError = 0;
        std::unique_ptr<HidConnection> alone = bus->Open(bus->Enumerate().front(), openError);

        double readNs = 0.0;
        double busNs = 0.0;
        for (auto _ : state)
        {
            emulator->ClearLog();
            const Clock::time_point start = Clock::now();
            process.ReadAllFromDevice();
            const Clock::time_point read = Clock::now();
            for (const Report& command : commands)
            {
                Report answer{};
                alone->SendOutputReport(command.data());
                benchmark::DoNotOptimize(alone->GetInputReport(answer.data()));
            }
            const Clock::time_point answered = Clock::now();
            readNs += Nanoseconds(start, read);
            busNs += Nanoseconds(read, answered);
        }
        // The log was cleared at the start of the last iteration, so it then holds that read's 70
        // requests plus the 70 replayed ones, 140 in all.
        if (emulator->Requests().size() != 2 * kRequests || !emulator->Violations().empty())
            state.SkipWithError("the emulator saw other requests than the full read's");

        // This is the divisor for every counter: 1000 iterations make 70000 requests.
        const double perRequest = static_cast<double>(state.iterations()) * kRequests;
        state.counters["requests"] = kRequests;
        state.counters["read_ns_per_request"] = readNs / perRequest;
        state.counters["bus_ns_per_request"] = busNs / perRequest;
        state.counters["above_bus_ns_per_request"] = (readNs - busNs) / perRequest;
        // This is the time above the bus as a share of 5 µs; 2500 ns above the bus gives 0.5.
        state.counters["above_bus_of_5us"] = (readNs - busNs) / perRequest / 5000.0;
    }
    CHidDevice::SetBus(nullptr);
}
BENCHMARK(BM_DeviceFullRead);
}
