/*
 * Writes any bytes as the uevent text of one hidraw node and lists it through HidrawBus. An
 * independent reading of the same text predicts the outcome. HexField and ReadIdLine parse each
 * HID_ID line into vendor and product fields and decide whether it is in the plain kernel form,
 * and the loop keeps the last non-empty HID_UNIQ value. The listing must hold at most one device,
 * must not be empty if any line was plain, and must carry ids, serial, path and identity that
 * agree with the text.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/HidrawBus.h"
#include "tests/fuzz/support/FuzzFolder.h"
#include "tests/fuzz/support/FuzzRequire.h"

// Any bytes as the uevent text of a hidraw node: the node is listed exactly
// when a line gives it a vendor and product id, with the ids the text holds
// (never wrapped into another device's), and with the serial of its last
// non-empty HID_UNIQ line.
namespace
{
// The value of a hexadecimal field, saturated far above 16 bits; absent when
// it holds no digits. A minus sign is kept apart: no listed id may come of it.
struct Field
{
    // Held at or below 2^40, which is far beyond any 16-bit id, so overflow cannot turn a long
    // number into a small one.
    std::uint64_t value = 0;
    bool negative = false;
};

// Skips leading whitespace and an optional sign, then an optional 0x prefix, and reads hex digits
// until the first non-digit. " 0x1F" gives 31, and "0x" alone gives 0. Text without digits or a
// prefix gives no field.
std::optional<Field> HexField(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return std::nullopt;
    Field field;
    if (text[i] == '+' || text[i] == '-')
        field.negative = text[i++] == '-';
    const bool prefixed = text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0;
    if (prefixed)
        i += 2;
    bool digits = false;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        field.value = std::min<std::uint64_t>(field.value * 16 + std::uint64_t(c <= '9' ? c - '0' : c - 'a' + 10),
                                              std::uint64_t(1) << 40);
        digits = true;
    }
    if (!digits && !prefixed)
        return std::nullopt;
    // A minus sign on zero counts as not negative, so "-0" reads the same as "0".
    field.negative = field.negative && field.value != 0;
    return field;
}

struct IdLine
{
    std::optional<Field> vendor;
    std::optional<Field> product;
    bool plain = false; // three bare hexadecimal fields, as the kernel writes them
};

// Assigning from c_str cuts the text at its first NUL byte. The first two colons split it into
// three fields, with the third taking the rest. With fewer than two colons both ids stay absent.
IdLine ReadIdLine(std::string text)
{
    text = text.c_str();
    IdLine line;
    std::string fields[3];
    std::size_t start = 0;
    for (int f = 0; f < 3; ++f)
    {
        const std::size_t colon = f < 2 ? text.find(':', start) : std::string::npos;
        fields[f] = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (f < 2 && colon == std::string::npos)
            return line;
        start = colon + 1;
    }
    line.vendor = HexField(fields[1]);
    line.product = HexField(fields[2]);
    auto bare = [](const std::string& s, std::size_t maxDigits) {
        return !s.empty() && s.size() <= maxDigits &&
               s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    };
    // A plain line has three fields of 1 to 8 hex digits only, with vendor and product within 16
    // bits. The bare checks run first and need digits, so both fields are sure to hold values
    // before they are dereferenced.
    line.plain = bare(fields[0], 8) && bare(fields[1], 8) && bare(fields[2], 8) && line.vendor->value <= 0xFFFF &&
                 line.product->value <= 0xFFFF;
    return line;
}

const FuzzFolder& Folder()
{
    static const FuzzFolder folder;
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The directory tree is made once per process; each input only rewrites the uevent file.
    static const bool made = std::filesystem::create_directories(Folder().Path() + "/sys/hidraw7/device");
    (void)made;
    Folder().Write("sys/hidraw7/device/uevent", data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);

    bool anyPlainId = false;
    std::optional<std::string> serial;
    std::istringstream lines(text);
    std::string line;
    std::vector<IdLine> idLines;
    // getline splits on newlines only. Every HID_ID line is kept, while a later non-empty HID_UNIQ
    // value replaces an earlier one.
    while (std::getline(lines, line))
    {
        if (line.compare(0, 7, "HID_ID=") == 0)
        {
            idLines.push_back(ReadIdLine(line.substr(7)));
            anyPlainId = anyPlainId || idLines.back().plain;
        }
        else if (line.compare(0, 9, "HID_UNIQ=") == 0 && line.size() > 9)
        {
            serial = line.substr(9);
        }
    }

    // The bus scans the fuzz folder's sys tree and builds device paths under /nowhere, which is
    // never opened here.
    HidrawBus bus(Folder().Path() + "/sys", "/nowhere");
    const auto devices = bus.Enumerate();
    FuzzRequire(devices.size() <= 1, "one node lists at most one device");
    if (devices.empty())
    {
        // An empty listing is allowed only if no HID_ID line was in the plain form.
        FuzzRequire(!anyPlainId, "a node whose text names its ids is listed");
        return 0;
    }
    const HidDeviceInfo& device = devices.front();
    bool idsFromText = false;
    // It is enough for one HID_ID line with two non-negative fields to equal the listed ids; a
    // value above 16 bits can never be equal.
    for (const IdLine& id : idLines)
    {
        if (id.vendor && id.product && !id.vendor->negative && !id.product->negative &&
            id.vendor->value == device.vendorId && id.product->value == device.productId)
            idsFromText = true;
    }
    FuzzRequire(idsFromText, "the listed ids are numbers of an HID_ID line, not wrapped ones");
    FuzzRequire(device.serial == serial, "the serial is the last non-empty HID_UNIQ value, or none");
    FuzzRequire(device.path == "/nowhere/hidraw7", "the node opened is the one scanned");
    FuzzRequire(device.identity.compare(0, 8, "hidraw7/") == 0, "the identity names the node");
    return 0;
}
