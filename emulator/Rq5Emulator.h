#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/HidProtocol.h"

// What the emulated device stores, as the bytes it received or answers.
struct Rq5EmulatorSettings
{
    u8 activeConfig = 0;
    u8 globalVolume = 4;
    std::array<u8, 16> name{};
    std::array<u8, 3> holdPedal{};
    std::array<u8, 3> susPedal{};
    u8 optionFlags = 0;
    u8 latencyTest = 0;
    u8 controllerMessage = 0;
    std::array<std::array<u8, 9>, 4> config{}; // per configuration, by HID_CFG_ command
    std::array<std::array<std::array<u8, 16>, 6>, 4> zones{};
};

// A software Rq5: the device side of every request, with fault injection, a log
// of every report and request, and a strict mode that records each request that
// breaks the protocol.
class Rq5Emulator
{
public:
    enum class ReportKind
    {
        Command,
        Data,
        Input
    };

    struct Report
    {
        ReportKind kind;
        bool accepted;
        int length; // bytes carried (an input report: bytes delivered)
        std::array<u8, 16> bytes;
    };

    struct Request
    {
        u8 direction;
        u8 type;
        u16 command;
        std::array<u8, 4> index;
        std::array<u8, 16> data; // written bytes, or the answer prepared
    };

    explicit Rq5Emulator(std::string serial = "RQ5-0001", std::string factoryName = "Rq5 velvaneth");

    // Bus side.
    bool IsAttached() const { return attached; }
    u32 Generation() const { return generation; } // raised by every detach and attach
    u16 ProductId() const { return updating ? HID_UPDATE_PRODUCT_ID : HID_PRODUCT_ID; }
    const std::optional<std::string>& Serial() const { return serial; }
    int OnOutputReport(const u8 report[HID_REPORT_SIZE]);
    int OnInputReport(u8 answer[HID_REPORT_SIZE]);

    // Plugging.
    void Unplug();
    void PlugIn();
    void Replug(); // unplugged and plugged in again before anyone looked
    bool IsUpdating() const { return updating; }
    void ReturnFromUpdate(); // the updater is done: back in normal operation

    // Fault injection.
    // The next count output reports are refused, after the first `after` go through.
    void RejectOutputReports(int count, int after = 0)
    {
        rejectOutputReports = count;
        acceptBeforeRejecting = after;
    }
    void FailInputReports(int count) { failInputReports = count; }
    void ShortenAnswers(int count, int length);
    // The next count answers to reads of one request (type, command, and the
    // index of a configuration or zone request): each fails when length is
    // negative, else delivers only its first length bytes.
    void SpoilAnswers(u8 type, u16 command, const std::array<u8, 4>& index, int count, int length);
    // From now on the data report of every write of one request (type, command,
    // and the index of a configuration or zone request) is refused, as by a
    // device that will not take the value; reads of it still answer.
    void RefuseWrites(u8 type, u16 command, const std::array<u8, 4>& index);
    // The data report of every write of every request is refused.
    void RefuseEveryWrite() { refuseEveryWrite = true; }
    void AcceptWrites();
    void SetSerial(std::optional<std::string> value) { serial = std::move(value); }

    // Contents.
    Rq5EmulatorSettings& Settings() { return settings; }
    void SetVersion(const std::array<u8, 6>& value) { version = value; }
    void SetUniqueId(const std::array<u8, 12>& value) { uniqueId = value; }
    void SetStatusWord(u32 value) { statusWord = value; }
    int EraseCount() const { return eraseCount; }

    // Log and protocol checks.
    void SetStrict(bool on) { strict = on; }
    const std::vector<Report>& Reports() const { return reports; }
    const std::vector<Request>& Requests() const { return requests; }
    const std::vector<std::string>& Violations() const { return violations; }
    void ClearLog();

private:
    void FactoryReset();
    void Violation(const std::string& text);
    void LogReport(ReportKind kind, bool accepted, int length, const u8* bytes);
    void TakeCommand(const u8 report[HID_REPORT_SIZE]);
    void ApplyWrite(Request& request, const u8 data[HID_REPORT_SIZE]);
    void Answer(Request& request);

    std::optional<std::string> serial;
    std::string factoryName;
    bool attached = true;
    bool updating = false;
    u32 generation = 1;

    Rq5EmulatorSettings settings;
    std::array<u8, 6> version{1, 0, 0, 1, 0, 0};
    std::array<u8, 12> uniqueId{};
    u32 statusWord = 0;
    int eraseCount = 0;

    std::optional<Request> awaitingData;
    std::optional<Request> pendingAnswer;

    int rejectOutputReports = 0;
    int acceptBeforeRejecting = 0;
    int failInputReports = 0;
    int shortAnswers = 0;
    int shortLength = HID_REPORT_SIZE;
    struct SpoiledAnswers
    {
        u8 type;
        u16 command;
        std::array<u8, 4> index;
        int count;
        int length;
    };
    std::vector<SpoiledAnswers> spoiled;
    struct RefusedWrite
    {
        u8 type;
        u16 command;
        std::array<u8, 4> index;
    };
    std::vector<RefusedWrite> refusedWrites;
    bool refuseEveryWrite = false;
    bool IsRefused(const Request& write) const;

    bool strict = true;
    std::vector<Report> reports;
    std::vector<Request> requests;
    std::vector<std::string> violations;
};
