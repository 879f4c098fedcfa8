/*
 * Drives CHidDevice::Transfer against a bus whose only connection takes every outcome from the
 * fuzz input: whether a command report fails, how long an answer is, and what bytes it holds. The
 * global input and exchange are shared between FuzzConnection and the test loop, and exchange is
 * reset before each transfer so the checks see only that transfer's attempts. Each iteration picks
 * a catalogue request and checks the retry count, the state of the buffer on failure, and the
 * exact length of the answer. It then applies the answer to an Rq5Process model and requires the
 * request's write-back to reproduce the applied bytes.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "device/CHidDevice.h"
#include "device/HidBus.h"
#include "device/HidRequests.h"
#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "device/ZoneBlock.h"
#include "tests/fuzz/support/FuzzRequire.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// A device that answers every read of the catalogue with any bytes, any length
// and any failures: a failed request leaves the caller's buffer as it was, a
// short answer fills only its own length, every command report is the one
// asked for, and each answer applied to the model is written back to the
// device as the same bytes (but for the corrections a zone row's decoder makes).
namespace
{
using Report = std::array<u8, HID_REPORT_SIZE>;

// Set at the start of each run and cleared at its end; the connection reads every outcome from it.
FuzzedDataProvider* input = nullptr;

// Records what the connection saw during one Transfer.
struct Exchange
{
    // One entry per output report sent, which means one per attempt.
    std::vector<Report> commandReports;
    // Holds 16 for a full answer, 0 to 15 for a short one, or -1 for a failed fetch.
    int delivered = -1; // of the last input report fetched
    // Only the first delivered bytes are written to it; the rest stay zero from the reset.
    Report answer{};
};
Exchange exchange;

class FuzzConnection : public HidConnection
{
public:
    // Records a copy of the report before deciding the outcome. Any input byte of 0xF0 or above,
    // which is 16 of the 256 values, makes the send fail.
    int SendOutputReport(const u8 report[HID_REPORT_SIZE]) override
    {
        Report copy;
        std::copy_n(report, HID_REPORT_SIZE, copy.begin());
        exchange.commandReports.push_back(copy);
        return input->ConsumeIntegral<u8>() >= 0xF0 ? -1 : 0;
    }
    int GetInputReport(u8 answer[HID_REPORT_SIZE]) override
    {
        const u8 choice = input->ConsumeIntegral<u8>();
        // Bytes below 0xEF deliver a full 16 bytes, and 0xEF gives -1, so the fetch fails. Bytes
        // from 0xF0 to 0xFF give short answers: 0xF3, for example, delivers 3 bytes.
        exchange.delivered = choice < 0xEF ? 16 : static_cast<int>(choice) - 0xF0;
        if (exchange.delivered < 0)
            return -1;
        std::vector<u8> bytes = input->ConsumeBytes<u8>(static_cast<size_t>(exchange.delivered));
        // ConsumeBytes returns fewer bytes once the input runs out; padding with zeros keeps the
        // answer at its chosen length.
        bytes.resize(static_cast<size_t>(exchange.delivered), 0);
        // Only the delivered length is copied into the caller's buffer, so the bytes past it keep
        // whatever they held.
        std::copy(bytes.begin(), bytes.end(), answer);
        std::copy(bytes.begin(), bytes.end(), exchange.answer.begin());
        return exchange.delivered;
    }
    // The connection never reports itself gone, so any failure Transfer sees comes from the two
    // methods above.
    bool IsGone() override { return false; }
};

class FuzzBus : public HidBus
{
public:
    // Lists one device with the product's vendor and product ids, so the device list takes it up.
    std::vector<HidDeviceInfo> Enumerate() override
    {
        HidDeviceInfo info;
        info.path = "fuzz";
        info.identity = "fuzz/1";
        info.vendorId = HID_VENDOR_ID;
        info.productId = HID_PRODUCT_ID;
        info.serial = "FUZZ";
        return {info};
    }
    // Ignores the device info and the error out-parameter, and hands back a fresh connection.
    std::unique_ptr<HidConnection> Open(const HidDeviceInfo&, int&) override { return std::make_unique<FuzzConnection>(); }
};

// What the editor writes back for a request after its answer was applied.
using Apply = std::function<void(Rq5Process&, const u8 index[HID_INDEX_SIZE], u8 answer[HID_REPORT_SIZE])>;
using WriteBack = std::function<void(Rq5Process&, const u8 index[HID_INDEX_SIZE], u8 out[HID_REPORT_SIZE])>;

// One catalogue entry. apply stores an answer in the model and may correct the answer bytes in
// place to what a write-back is expected to produce.
struct Request
{
    u32 type;
    u32 command;
    Apply apply;
    WriteBack writeBack; // null when the request is never written
    // The number of leading write-back bytes that must match the applied answer; every byte after
    // them must be zero.
    u32 definedBytes;    // answer bytes the write carries back
};

// Dereferences the process's table, which exists only after CreateParameters.
PARAMETER_TABLE& Table(Rq5Process& p) { return *p.table; }

// For per-configuration requests the parameter is offset by the configuration in index[0]:
// configuration 2 stores into parameter + 2. The write-back reads the same slot as a byte.
Request SetFromByte(u32 type, u32 command, u32 parameter, bool perConfig)
{
    return {type, command,
            [=](Rq5Process& p, const u8* index, u8* a)
            { Table(p).SetFromByte(parameter + (perConfig ? index[0] : 0), a[0]); },
            [=](Rq5Process& p, const u8* index, u8* out)
            { HidMakeByteData(Table(p).GetByte(parameter + (perConfig ? index[0] : 0)), out); },
            1};
}

// Stores the answer byte as a raw value, and writes it back through HidIntegerByte.
Request RawValue(u32 type, u32 command, u32 parameter, bool perConfig)
{
    return {type, command,
            [=](Rq5Process& p, const u8* index, u8* a)
            { Table(p).SetValue(parameter + (perConfig ? index[0] : 0), a[0]); },
            [=](Rq5Process& p, const u8* index, u8* out)
            { HidMakeByteData(HidIntegerByte(Table(p).GetValue(parameter + (perConfig ? index[0] : 0))), out); },
            1};
}

// Curves are always per configuration. The curve byte is taken from the answer with
// HidCurveByteFromAnswer and written back in curve data form.
Request Curve(u32 command, u32 parameter)
{
    return {HID_TYPE_CONFIG, command,
            [=](Rq5Process& p, const u8* index, u8* a)
            { Table(p).SetFromByte(parameter + index[0], HidCurveByteFromAnswer(a)); },
            [=](Rq5Process& p, const u8* index, u8* out)
            { HidMakeCurveData(Table(p).GetByte(parameter + index[0]), out); },
            1};
}

// A pedal fills three consecutive parameters: channel, controller and enable, in that order. The
// enable byte is cut down to 0 or 1 in the answer, which makes the expected write-back that
// normalised value, and three bytes are compared.
Request Pedal(u32 command, u32 channel)
{
    return {HID_TYPE_GLOBAL, command,
            [=](Rq5Process& p, const u8*, u8* a)
            {
                const HidPedalAnswer answer = HidDecodePedalAnswer(a);
                Table(p).SetValue(channel, answer.channel);
                Table(p).SetValue(channel + 1, answer.controller);
                Table(p).SetValue(channel + 2, answer.enable);
                a[2] = a[2] != 0 ? 1 : 0;
            },
            [=](Rq5Process& p, const u8*, u8* out) {
                HidMakePedalData(Table(p).GetValue(channel), Table(p).GetValue(channel + 1),
                                 Table(p).GetValue(channel + 2), out);
            },
            3};
}

// Built once on first use and shared by every iteration. Version and unique id have no write-back,
// so their answers are only applied.
const std::vector<Request>& Catalogue()
{
    static const std::vector<Request> requests = {
        SetFromByte(HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, PARAM_ACTIVE_CONFIG, false),
        {HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME,
         [](Rq5Process& p, const u8*, u8* a) { Table(p).SetFromByte(PARAM_GLOBAL_VOLUME, a[0]); },
         [](Rq5Process& p, const u8*, u8* out)
         { HidMakeByteData(static_cast<u8>(Table(p).GetInt(PARAM_GLOBAL_VOLUME)), out); },
         1},
        {HID_TYPE_GLOBAL, HID_CMD_VERSION, [](Rq5Process& p, const u8*, u8* a) { std::copy_n(a, 6, p.versionBytes); },
         nullptr, 0},
        {HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME,
         [](Rq5Process& p, const u8*, u8* a) { Table(p).SetData(PARAM_DEVICE_NAME, a); },
         [](Rq5Process& p, const u8*, u8* out) { HidMakeNameData(Table(p).GetData(PARAM_DEVICE_NAME), out); }, 16},
        Pedal(HID_CMD_HOLD_PEDAL, PARAM_HOLD_CHANNEL),
        {HID_TYPE_GLOBAL, HID_CMD_FLAGS,
         [](Rq5Process& p, const u8*, u8* a)
         {
             // The decoded options fill three parameters. Bytes 0 to 3 are then zeroed and byte 4
             // is masked to its low three bits, so only those bits are expected back.
             const HidFlagsAnswer answer = HidDecodeFlagsAnswer(a);
             Table(p).SetValue(PARAM_GLOBAL_OPTION_0, answer.option0);
             Table(p).SetValue(PARAM_GLOBAL_OPTION_1, answer.option1);
             Table(p).SetValue(PARAM_GLOBAL_OPTION_2, answer.option2);
             std::fill_n(a, 4, 0);
             a[4] &= 7;
         },
         [](Rq5Process& p, const u8*, u8* out)
         {
             HidMakeFlagsData(Table(p).GetValue(PARAM_GLOBAL_OPTION_0), Table(p).GetValue(PARAM_GLOBAL_OPTION_1),
                              Table(p).GetValue(PARAM_GLOBAL_OPTION_2), out);
         },
         5},
        {HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID,
         [](Rq5Process& p, const u8*, u8* a)
         {
             // The expected id is 24 uppercase hex digits from answer bytes 4 to 15. Each snprintf
             // writes two digits plus a terminator, which the next call overwrites, and the
             // zero-initialised rest must match zeros up to 32 characters.
             HidFormatUniqueId(a, p.uniqueId);
             char expected[32] = {};
             for (u32 i = 0; i < 12; ++i)
                 std::snprintf(expected + 2 * i, 3, "%02X", a[4 + i]);
             FuzzRequire(std::memcmp(p.uniqueId, expected, 32) == 0, "the unique id is 24 hex digits, then zeros");
         },
         nullptr, 0},
        SetFromByte(HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, PARAM_LATENCY_TEST, false),
        RawValue(HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE, PARAM_CONTROLLER_MESSAGE, false),
        Pedal(HID_CMD_SUS_PEDAL, PARAM_SUS_CHANNEL),
        RawValue(HID_TYPE_CONFIG, HID_CFG_INSTRUMENT, PARAM_INSTRUMENT, true),
        SetFromByte(HID_TYPE_CONFIG, HID_CFG_OPTION, PARAM_CONFIG_OPTION, true),
        SetFromByte(HID_TYPE_CONFIG, HID_CFG_CHOICE, PARAM_CONFIG_CHOICE, true),
        SetFromByte(HID_TYPE_CONFIG, HID_CFG_CC_ENABLE, PARAM_CC_ENABLE, true),
        RawValue(HID_TYPE_CONFIG, HID_CFG_CC_NUMBER, PARAM_CC_NUMBER, true),
        SetFromByte(HID_TYPE_CONFIG, HID_CFG_PROGRAM_CHANGE, PARAM_PROGRAM_CHANGE, true),
        SetFromByte(HID_TYPE_CONFIG, HID_CFG_VELOCITY_FILTER, PARAM_VELOCITY_FILTER, true),
        Curve(HID_CFG_CURVE_A, PARAM_CURVE_A),
        Curve(HID_CFG_CURVE_B, PARAM_CURVE_B),
        {HID_TYPE_ZONE, HID_ZONE_BLOCK,
         [](Rq5Process& p, const u8* index, u8* a)
         {
             // Decodes the zone row named by the configuration and row in the index. Bit 7 of byte
             // 0 is cleared and bytes 11 onward are zeroed, matching the corrections the decoder
             // makes before the write-back is compared.
             p.DecodeBlock(a, index[0], index[1]);
             a[0] &= 0x7F;
             std::fill(a + 11, a + ZONE_BLOCK_SIZE, 0);
         },
         [](Rq5Process& p, const u8* index, u8* out) { p.EncodeBlock(index[0], index[1], out); }, 16},
    };
    return requests;
}

// The expected report is always a read, even though Transfer is called with a random direction.
// Every recorded attempt must equal it byte for byte.
void CheckCommandReports(const Request& request, const u8 index[HID_INDEX_SIZE])
{
    u8 expected[HID_REPORT_SIZE];
    HidBuildCommandReport(HID_DIR_READ, request.type, request.command, index, expected);
    FuzzRequire(expected[4] == HID_DIR_READ && expected[5] == request.type, "a read says so in its report");
    for (const Report& report : exchange.commandReports)
        FuzzRequire(std::equal(report.begin(), report.end(), expected),
                    "every attempt sends the command report asked for");
}
} // namespace

// The bus is installed before the first refresh. A second refresh must still count exactly one
// device and keep it taken up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    input = &provider;
    CHidDevice::SetBus(std::make_shared<FuzzBus>());
    CHidDevice device;
    CHidDevice::RefreshDeviceList(device);
    FuzzRequire(CHidDevice::RefreshDeviceList(device) == 1 && device.HasDevice(), "the device on the bus is taken up");

    // Parameters must exist before any apply runs, because Table dereferences them.
    Rq5Process process;
    process.CreateParameters();

    while (provider.remaining_bytes() > 0)
    {
        // Global requests keep an all-zero index. Others take a configuration from 0 to 3, and
        // zone requests also take a row from 0 to 5.
        const Request& request = Catalogue()[provider.ConsumeIntegralInRange<size_t>(0, Catalogue().size() - 1)];
        u8 index[HID_INDEX_SIZE] = {};
        if (request.type != HID_TYPE_GLOBAL)
            index[0] = provider.ConsumeIntegralInRange<u8>(0, 3);
        if (request.type == HID_TYPE_ZONE)
            index[1] = provider.ConsumeIntegralInRange<u8>(0, 5);
        const u32 direction = provider.ConsumeIntegralInRange<u32>(1, 255);

        // Random starting bytes give the checks something to catch if the buffer is overwritten
        // beyond the answer or on failure.
        Report before;
        for (u8& b : before)
            b = provider.ConsumeIntegral<u8>();
        Report buffer = before;
        // A fresh exchange per transfer means the attempt count and the answer describe this
        // request only.
        exchange = Exchange{};
        const bool read = device.Transfer(direction, request.type, request.command, index, buffer.data());

        CheckCommandReports(request, index);
        FuzzRequire(!exchange.commandReports.empty() && exchange.commandReports.size() <= 3, "at most three attempts");
        // A failure must come after exactly three attempts, with the buffer left untouched.
        if (!read)
        {
            FuzzRequire(exchange.commandReports.size() == 3, "a request is given up only after three attempts");
            FuzzRequire(buffer == before, "a failed read leaves the caller's buffer as it was");
            continue;
        }
        // If 5 bytes are delivered, bytes 0 to 4 must equal the answer, and bytes 5 to 15 must
        // still equal the starting bytes.
        const size_t n = static_cast<size_t>(exchange.delivered);
        FuzzRequire(exchange.delivered >= 0, "a read succeeds only with an answer");
        FuzzRequire(std::equal(buffer.begin(), buffer.begin() + n, exchange.answer.begin()) &&
                        std::equal(buffer.begin() + n, buffer.end(), before.begin() + n),
                    "an answer fills exactly its own length");

        // The correction is applied to a copy, so the checked buffer is not changed by apply.
        Report applied = buffer;
        request.apply(process, index, applied.data());
        if (!request.writeBack)
            continue;
        u8 written[HID_REPORT_SIZE];
        // A nonzero fill exposes any byte the write-back leaves unset, since those bytes must come
        // out zero.
        std::memset(written, 0xA5, sizeof written);
        request.writeBack(process, index, written);
        // With one defined byte, written[0] must equal applied[0] and bytes 1 to 15 must be zero.
        for (u32 i = 0; i < HID_REPORT_SIZE; ++i)
            FuzzRequire(written[i] == (i < request.definedBytes ? applied[i] : 0),
                        "an answer applied to the model writes back as the same bytes, zero beyond them");
    }
    // Clears the pointer to the provider, which is about to go out of scope.
    input = nullptr;
    return 0;
}
