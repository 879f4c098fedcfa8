/*
 * Plays the device side of the request protocol. A write is a command report followed by a data
 * report, and a read is a command report followed by one input report carrying the prepared
 * answer. OnOutputReport sends a report to TakeCommand, which parses and checks it and then either
 * waits for data or prepares the answer. Otherwise it sends the report to ApplyWrite, which checks
 * the data bytes and stores them. awaitingData and pendingAnswer carry the state between reports,
 * and Unplug clears both. Fault counters set from outside are used up report by report.
 */
#include "emulator/Rq5Emulator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// What the device does with each global command.
struct GlobalCommand
{
    u32 command;
    bool writable;
    bool readable;
    u16 definedData; // bit n: data byte n carries something in a write
};

// A command missing here, or one whose direction is not allowed, is logged by TakeCommand as
// unknown. For example, HOLD_PEDAL's 0x0007 lets data bytes 0-2 be non-zero, while FLAGS's 0x0010
// allows byte 4 only.
constexpr GlobalCommand kGlobalCommands[] = {
    {HID_CMD_ACTIVE_CONFIG, true, true, 0x0001},      {HID_CMD_GLOBAL_VOLUME, true, true, 0x0001},
    {HID_CMD_FIRMWARE_UPDATE, true, false, 0x0000},   {HID_CMD_VERSION, false, true, 0x0000},
    {HID_CMD_DEVICE_NAME, true, true, 0xFFFF},        {HID_CMD_HOLD_PEDAL, true, true, 0x0007},
    {HID_CMD_ERASE_ALL, true, false, 0x0000},         {HID_CMD_FLAGS, true, true, 0x0010},
    {HID_CMD_UNIQUE_ID, false, true, 0x0000},         {HID_CMD_LATENCY_TEST, true, true, 0x0001},
    {HID_CMD_CONTROLLER_MESSAGE, true, true, 0x0001}, {HID_CMD_SUS_PEDAL, true, true, 0x0007},
};

// Configuration commands 0-8 each store one byte per configuration, matching the 9-byte rows of
// settings.config.
constexpr u32 kConfigCommands = 9;
constexpr u8 kOptionFlagBits = 0x07;

const GlobalCommand* FindGlobal(u32 command)
{
    for (const GlobalCommand& entry : kGlobalCommands)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

std::string Describe(const Rq5Emulator::Request& request)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s type %u command %u index %u %u %u %u",
                  request.direction == HID_DIR_WRITE ? "write" : "read", request.type, request.command,
                  request.index[0], request.index[1], request.index[2], request.index[3]);
    return text;
}
}

Rq5Emulator::Rq5Emulator(std::string serial, std::string factoryName)
    : serial(std::move(serial)), factoryName(std::move(factoryName))
{
    // The id bytes count up from 0xA0: byte 0 is 0xA0 and byte 11 is 0xAB.
    for (u32 i = 0; i < uniqueId.size(); ++i)
        uniqueId[i] = static_cast<u8>(0xA0 + i);
    FactoryReset();
}

void Rq5Emulator::FactoryReset()
{
    settings = Rq5EmulatorSettings{};
    // Names longer than the 16-byte field are cut. The rest of the field stays zero from the reset
    // above.
    std::copy_n(factoryName.begin(), std::min(factoryName.size(), settings.name.size()), settings.name.begin());
    for (auto& config : settings.zones)
        for (auto& zone : config)
            zone[7] = 2; // a pitch-bend range of 2
}

void Rq5Emulator::Unplug()
{
    attached = false;
    // Raised here and again in PlugIn, so a Replug moves the generation on by 2. No connection or
    // enumeration from before then still matches.
    ++generation;
    // A write or read left half done before the unplug cannot be finished after it.
    awaitingData.reset();
    pendingAnswer.reset();
}

void Rq5Emulator::PlugIn()
{
    // Plugging in a device that is already attached leaves the generation, and so its connections,
    // as they were.
    if (attached)
        return;
    attached = true;
    ++generation;
}

void Rq5Emulator::Replug()
{
    Unplug();
    PlugIn();
}

void Rq5Emulator::ReturnFromUpdate()
{
    if (!updating)
        return;
    updating = false;
    Replug();
}

void Rq5Emulator::ShortenAnswers(int count, int length)
{
    shortAnswers = count;
    shortLength = std::clamp(length, 0, static_cast<int>(HID_REPORT_SIZE));
}

void Rq5Emulator::SpoilAnswers(u8 type, u16 command, const std::array<u8, 4>& index, int count, int length)
{
    // Only the upper bound is clamped. A negative length is kept, and it marks answers that fail
    // outright.
    spoiled.push_back({type, command, index, count, std::min(length, static_cast<int>(HID_REPORT_SIZE))});
}

void Rq5Emulator::RefuseWrites(u8 type, u16 command, const std::array<u8, 4>& index)
{
    refusedWrites.push_back({type, command, index});
}

void Rq5Emulator::AcceptWrites()
{
    refusedWrites.clear();
    refuseEveryWrite = false;
}

bool Rq5Emulator::IsRefused(const Request& write) const
{
    if (refuseEveryWrite)
        return true;
    // As for answers, the index bytes of a global request mean nothing to the device.
    return std::any_of(refusedWrites.begin(), refusedWrites.end(), [&](const RefusedWrite& refused) {
        return refused.type == write.type && refused.command == write.command &&
               (refused.type == HID_TYPE_GLOBAL || refused.index == write.index);
    });
}

void Rq5Emulator::ClearLog()
{
    reports.clear();
    requests.clear();
    violations.clear();
}

void Rq5Emulator::Violation(const std::string& text)
{
    // When not strict, a broken request is still dropped the same way, but nothing is recorded.
    if (strict)
        violations.push_back(text);
}

void Rq5Emulator::LogReport(ReportKind kind, bool accepted, int length, const u8* bytes)
{
    Report report{kind, accepted, length, {}};
    if (bytes != nullptr)
        std::copy_n(bytes, std::min(length, static_cast<int>(HID_REPORT_SIZE)), report.bytes.begin());
    reports.push_back(report);
}

int Rq5Emulator::OnOutputReport(const u8 report[HID_REPORT_SIZE])
{
    if (!attached)
        return -1;
    // The kind is chosen before any refusal, so a refused data report is still logged as Data.
    const ReportKind kind = awaitingData ? ReportKind::Data : ReportKind::Command;
    // A refused write uses up its data report, and the pending write is dropped, so the settings
    // keep their old value. This check comes first and does not use up the reject counters.
    if (awaitingData && IsRefused(*awaitingData))
    {
        LogReport(kind, false, HID_REPORT_SIZE, report);
        awaitingData.reset();
        return -1;
    }
    // For example, RejectOutputReports(1, 2) lets two reports through, refuses the third, and then
    // accepts the rest.
    if (rejectOutputReports > 0 && acceptBeforeRejecting > 0)
    {
        --acceptBeforeRejecting;
    }
    else if (rejectOutputReports > 0)
    {
        // The firmware never saw it and drops the request in progress.
        --rejectOutputReports;
        LogReport(kind, false, HID_REPORT_SIZE, report);
        awaitingData.reset();
        return -1;
    }
    LogReport(kind, true, HID_REPORT_SIZE, report);
    // While updating, accepted reports are logged but neither parsed nor applied.
    if (updating)
    {
        Violation("request while taking a firmware update");
        return 0;
    }
    // The report after a write's command is taken as that write's data, whatever bytes it holds.
    if (awaitingData)
    {
        Request request = *awaitingData;
        awaitingData.reset();
        ApplyWrite(request, report);
        return 0;
    }
    TakeCommand(report);
    return 0;
}

void Rq5Emulator::TakeCommand(const u8 report[HID_REPORT_SIZE])
{
    // Any new command drops an unread answer, so a read's input report must come before the next
    // command.
    pendingAnswer.reset();
    const u32 signature = static_cast<u32>(report[0]) | static_cast<u32>(report[1]) << 8 |
                          static_cast<u32>(report[2]) << 16 | static_cast<u32>(report[3]) << 24;
    if (signature != HID_REQUEST_SIGNATURE)
    {
        Violation("command report without the signature");
        return;
    }
    Request request{};
    request.direction = report[4];
    request.type = report[5];
    request.command = static_cast<u16>(report[6] | report[7] << 8);
    std::copy_n(report + 8, 4, request.index.begin());
    // These two checks record a violation and go on. The index and unknown-command checks below
    // drop the request instead.
    if (report[12] != 0 || report[13] != 0 || report[14] != 0 || report[15] != 0)
        Violation("command report bytes 12-15 not zero: " + Describe(request));
    if (request.direction != HID_DIR_WRITE && request.direction != HID_DIR_READ)
        Violation("direction not 0 or 1: " + Describe(request));
    // A direction that is neither write nor read is handled as a read.
    const bool write = request.direction == HID_DIR_WRITE;

    bool known = false;
    switch (request.type)
    {
    case HID_TYPE_GLOBAL:
        if (const GlobalCommand* entry = FindGlobal(request.command))
            known = write ? entry->writable : entry->readable;
        break;
    case HID_TYPE_CONFIG:
        known = request.command < kConfigCommands;
        // The ranges match the settings arrays: configurations 0-3 and zones 0-5. ApplyWrite and
        // Answer index by them without further checks.
        if (request.index[0] > 3 || request.index[1] != 0 || request.index[2] != 0 || request.index[3] != 0)
        {
            Violation("configuration index out of range: " + Describe(request));
            return;
        }
        break;
    case HID_TYPE_ZONE:
        known = request.command == HID_ZONE_BLOCK;
        if (request.index[0] > 3 || request.index[1] > 5 || request.index[2] != 0 || request.index[3] != 0)
        {
            Violation("zone index out of range: " + Describe(request));
            return;
        }
        break;
    default:
        break;
    }
    if (!known)
    {
        Violation("unknown command: " + Describe(request));
        return;
    }
    if (write)
    {
        // A write reaches the request log only when its data arrives, in ApplyWrite. A read is
        // logged below with its prepared answer.
        awaitingData = request;
        return;
    }
    Answer(request);
    requests.push_back(request);
    pendingAnswer = request;
}

void Rq5Emulator::ApplyWrite(Request& request, const u8 data[HID_REPORT_SIZE])
{
    std::copy_n(data, HID_REPORT_SIZE, request.data.begin());
    requests.push_back(request);

    // With this mask, a configuration write may have only data byte 0 non-zero.
    u16 defined = 0x0001;
    u8 d4Bits = 0xFF;
    if (request.type == HID_TYPE_GLOBAL)
    {
        // TakeCommand has already found this command writable, so the lookup succeeds.
        defined = FindGlobal(request.command)->definedData;
        if (request.command == HID_CMD_FLAGS)
            d4Bits = kOptionFlagBits;
    }
    else if (request.type == HID_TYPE_ZONE)
    {
        defined = 0x07FF; // bytes 11-15 of the record are zero
        if ((data[0] & 0x80) != 0)
            Violation("zone record flag bit 7 set: " + Describe(request));
    }
    // Only the first offending byte is reported. With FLAGS, byte 4 = 0x09 breaks the rule because
    // 0x08 lies outside kOptionFlagBits. Other commands leave d4Bits at 0xFF, so any defined byte
    // 4 passes.
    for (u32 i = 0; i < HID_REPORT_SIZE; ++i)
    {
        const bool isDefined = (defined >> i) & 1;
        if ((!isDefined && data[i] != 0) || (i == 4 && isDefined && (data[i] & ~d4Bits) != 0))
        {
            Violation("undefined data byte " + std::to_string(i) + " not zero: " + Describe(request));
            break;
        }
    }

    // The value is stored even when a violation was recorded above.
    Rq5EmulatorSettings& s = settings;
    if (request.type == HID_TYPE_CONFIG)
    {
        s.config[request.index[0]][request.command] = data[0];
        return;
    }
    if (request.type == HID_TYPE_ZONE)
    {
        std::copy_n(data, HID_REPORT_SIZE, s.zones[request.index[0]][request.index[1]].begin());
        return;
    }
    switch (request.command)
    {
    case HID_CMD_ACTIVE_CONFIG:
        s.activeConfig = data[0];
        break;
    case HID_CMD_GLOBAL_VOLUME:
        s.globalVolume = data[0];
        break;
    case HID_CMD_FIRMWARE_UPDATE:
        // The device leaves the bus and comes back in its update mode.
        updating = true;
        // Replug raises the generation twice, and ProductId now reports the update product, so the
        // device comes back as a new node identity.
        Replug();
        break;
    case HID_CMD_DEVICE_NAME:
        std::copy_n(data, HID_REPORT_SIZE, s.name.begin());
        break;
    case HID_CMD_HOLD_PEDAL:
        std::copy_n(data, 3, s.holdPedal.begin());
        break;
    case HID_CMD_ERASE_ALL:
        ++eraseCount;
        // FactoryReset restores the factory name and the pitch-bend bytes, but the name is then
        // cleared. After an erase the name is all zeros, unlike after construction.
        FactoryReset();
        std::fill(s.name.begin(), s.name.end(), 0);
        break;
    case HID_CMD_FLAGS:
        s.optionFlags = data[4] & kOptionFlagBits;
        break;
    case HID_CMD_LATENCY_TEST:
        s.latencyTest = data[0];
        break;
    case HID_CMD_CONTROLLER_MESSAGE:
        s.controllerMessage = data[0];
        break;
    case HID_CMD_SUS_PEDAL:
        std::copy_n(data, 3, s.susPedal.begin());
        break;
    default:
        break;
    }
}

void Rq5Emulator::Answer(Request& request)
{
    auto& a = request.data;
    a.fill(0);
    const Rq5EmulatorSettings& s = settings;
    if (request.type == HID_TYPE_CONFIG)
    {
        a[0] = s.config[request.index[0]][request.command];
        return;
    }
    if (request.type == HID_TYPE_ZONE)
    {
        a = s.zones[request.index[0]][request.index[1]];
        return;
    }
    switch (request.command)
    {
    case HID_CMD_ACTIVE_CONFIG:
        a[0] = s.activeConfig;
        break;
    case HID_CMD_GLOBAL_VOLUME:
        a[0] = s.globalVolume;
        break;
    case HID_CMD_VERSION:
        std::copy(version.begin(), version.end(), a.begin());
        break;
    case HID_CMD_DEVICE_NAME:
        a = s.name;
        break;
    case HID_CMD_HOLD_PEDAL:
        std::copy(s.holdPedal.begin(), s.holdPedal.end(), a.begin());
        break;
    case HID_CMD_FLAGS:
        // The status word goes little-endian into bytes 0-3, and the option flags into byte 4.
        a[0] = static_cast<u8>(statusWord);
        a[1] = static_cast<u8>(statusWord >> 8);
        a[2] = static_cast<u8>(statusWord >> 16);
        a[3] = static_cast<u8>(statusWord >> 24);
        a[4] = s.optionFlags;
        break;
    case HID_CMD_UNIQUE_ID:
        // The 12 id bytes fill answer bytes 4-15, and bytes 0-3 stay zero.
        std::copy(uniqueId.begin(), uniqueId.end(), a.begin() + 4);
        break;
    case HID_CMD_LATENCY_TEST:
        a[0] = s.latencyTest;
        break;
    case HID_CMD_CONTROLLER_MESSAGE:
        a[0] = s.controllerMessage;
        break;
    case HID_CMD_SUS_PEDAL:
        std::copy(s.susPedal.begin(), s.susPedal.end(), a.begin());
        break;
    default:
        break;
    }
}

int Rq5Emulator::OnInputReport(u8 answer[HID_REPORT_SIZE])
{
    if (!attached)
        return -1;
    // The pending answer is left in place, so a retried input report can still read it.
    if (failInputReports > 0)
    {
        --failInputReports;
        LogReport(ReportKind::Input, false, 0, nullptr);
        return -1;
    }
    if (!pendingAnswer)
    {
        Violation("input report read with nothing pending");
        LogReport(ReportKind::Input, false, 0, nullptr);
        return -1;
    }
    int length = HID_REPORT_SIZE;
    // Short and spoiled lengths combine by taking the smaller. ShortenAnswers(1, 10) together with
    // a matching spoil of length 4 delivers 4 bytes.
    if (shortAnswers > 0)
    {
        --shortAnswers;
        length = shortLength;
    }
    // Every matching entry counts down, not only the first. A negative length returns early and
    // leaves the answer pending.
    for (SpoiledAnswers& spoil : spoiled)
    {
        // The index bytes of a global request mean nothing to the device.
        if (spoil.count <= 0 || spoil.type != pendingAnswer->type || spoil.command != pendingAnswer->command ||
            (spoil.type != HID_TYPE_GLOBAL && spoil.index != pendingAnswer->index))
            continue;
        --spoil.count;
        if (spoil.length < 0)
        {
            LogReport(ReportKind::Input, false, 0, nullptr);
            return -1;
        }
        length = std::min(length, spoil.length);
    }
    std::copy_n(pendingAnswer->data.begin(), length, answer);
    LogReport(ReportKind::Input, true, length, answer);
    // The answer can be read once. A second input report without a new command is a violation.
    pendingAnswer.reset();
    // Returns the number of bytes delivered, which may be anything from 0 to 16.
    return length;
}
