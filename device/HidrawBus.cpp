/*
 * Lists hidraw nodes and opens them as connections that exchange fixed-size HID reports. Enumerate
 * walks sysRoot for hidrawN entries in numeric order, reads each one's uevent for the ids and
 * serial, and pairs the result with its path under devRoot. Open opens that path non-blocking and
 * hands the descriptor to a HidrawConnection, which owns it through UniqueFd. Each connection call
 * first polls the descriptor, and a hang-up, an invalid descriptor or ENODEV sets a flag that
 * stays set, so every later call fails without touching the node.
 */
#include "device/HidrawBus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
constexpr size_t kFramedSize = HID_REPORT_SIZE + 1; // report id 0, then the report

// Sole owner of a descriptor: closes it on destruction, a negative value meaning none, and copying
// is deleted so no descriptor is closed twice.
class UniqueFd
{
public:
    explicit UniqueFd(int fd) : fd(fd) {}
    ~UniqueFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

class HidrawConnection : public HidConnection
{
public:
    HidrawConnection(int fd, int writeTimeoutMs) : fd(fd), writeTimeoutMs(writeTimeoutMs) {}

    // Returns 0 only when the whole framed buffer was written; a write timeout, a hang-up, a short
    // write or an error all give -1, and a short write is not resumed.
    int SendOutputReport(const u8 report[HID_REPORT_SIZE]) override
    {
        if (!WaitFor(POLLOUT, writeTimeoutMs))
            return -1;
        u8 framed[kFramedSize] = {};
        std::memcpy(framed + 1, report, HID_REPORT_SIZE);
        ssize_t written;
        do
            written = ::write(fd.Get(), framed, sizeof framed);
        while (written < 0 && errno == EINTR);
        if (written == static_cast<ssize_t>(sizeof framed))
            return 0;
        if (written < 0)
            NoteError(errno);
        return -1;
    }

    // Returns the number of report bytes copied into answer, or -1; the poll with no events and no
    // timeout only checks for a hang-up and does not wait for data.
    int GetInputReport(u8 answer[HID_REPORT_SIZE]) override
    {
        if (!WaitFor(0, 0))
            return -1;
        // The first byte, left at zero, selects report id 0 for HIDIOCGINPUT.
        u8 framed[kFramedSize] = {};
        int result;
        do
            result = ::ioctl(fd.Get(), HIDIOCGINPUT(kFramedSize), framed);
        while (result < 0 && errno == EINTR);
        if (result < 0)
        {
            NoteError(errno);
            return -1;
        }
        // The count includes the report id in front of the data.
        const int delivered = std::min(std::max(result - 1, 0), static_cast<int>(HID_REPORT_SIZE));
        // For example, a result of 0 or 1 copies nothing and returns 0, and a result above
        // kFramedSize is clamped to HID_REPORT_SIZE.
        std::memcpy(answer, framed + 1, static_cast<size_t>(delivered));
        return delivered;
    }

    // A connection that is still live is polled without waiting, so a hang-up since the last call
    // shows up here.
    bool IsGone() override
    {
        if (!gone)
            WaitFor(0, 0);
        return gone;
    }

private:
    // Polls the node; false when it hung up, failed or did not become ready.
    bool WaitFor(short events, int timeoutMs)
    {
        // Once gone, the descriptor is never polled again.
        if (gone)
            return false;
        pollfd entry{fd.Get(), events, 0};
        int ready;
        do
            ready = ::poll(&entry, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        // A poll failure other than EINTR fails this call only and does not mark the connection
        // gone.
        if (ready < 0)
            return false;
        if ((entry.revents & (POLLHUP | POLLNVAL)) != 0)
        {
            gone = true;
            return false;
        }
        // POLLERR fails this call but leaves the connection usable for the next.
        if ((entry.revents & POLLERR) != 0)
            return false;
        // With events 0 the caller only asks whether the node is still there, so a poll that timed
        // out with nothing set still counts as success; with POLLOUT a timeout leaves revents
        // empty and gives false.
        return events == 0 || (entry.revents & events) != 0;
    }

    // Only ENODEV marks the connection gone; every other error leaves it open for retries.
    void NoteError(int error)
    {
        if (error == ENODEV)
            gone = true;
    }

    UniqueFd fd;
    int writeTimeoutMs;
    bool gone = false;
};

// Accepts "hidraw" followed by decimal digits up to the end, e.g. "hidraw12" gives 12, while
// "hidraw", "hidraw+3" and "hidraw1x" are refused.
bool ParseNodeNumber(const char* name, long& number)
{
    static const char prefix[] = "hidraw";
    if (std::strncmp(name, prefix, sizeof prefix - 1) != 0)
        return false;
    const char* digits = name + sizeof prefix - 1;
    // Requiring a digit here stops strtol from accepting a sign or leading spaces.
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    number = std::strtol(digits, &end, 10);
    return *end == '\0';
}

// True only when a HID_ID line parsed to three hex fields with vendor and product at most 0xFFFF,
// e.g. "HID_ID=0003:00001234:00005678" gives vendor 0x1234 and product 0x5678. A later valid
// HID_ID line overwrites an earlier one, and the serial is set only from a non-empty HID_UNIQ.
bool ReadUevent(const std::string& file, HidDeviceInfo& info)
{
    std::ifstream in(file);
    if (!in)
        return false;
    bool haveId = false;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, 7, "HID_ID=") == 0)
        {
            // Read as long: "%x" into an unsigned int keeps only the low 32 bits of a longer
            // number, so a field of nine digits could pass for another vendor's id.
            unsigned long bus = 0, vendor = 0, product = 0;
            if (std::sscanf(line.c_str() + 7, "%lx:%lx:%lx", &bus, &vendor, &product) == 3 && vendor <= 0xFFFF &&
                product <= 0xFFFF)
            {
                info.vendorId = static_cast<u16>(vendor);
                info.productId = static_cast<u16>(product);
                haveId = true;
            }
        }
        else if (line.compare(0, 9, "HID_UNIQ=") == 0 && line.size() > 9)
        {
            info.serial = line.substr(9);
        }
    }
    return haveId;
}

// The last path component of the symlink's target, e.g. "a/b/c" gives "c"; empty when the link
// cannot be read, and targets longer than the buffer are cut to 4095 bytes.
std::string LinkName(const std::string& link)
{
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    target[length] = '\0';
    const char* slash = std::strrchr(target, '/');
    return slash != nullptr ? slash + 1 : target;
}
}

HidrawBus::HidrawBus(std::string sysRoot, std::string devRoot, int writeTimeoutMs)
    : sysRoot(std::move(sysRoot)), devRoot(std::move(devRoot)), writeTimeoutMs(writeTimeoutMs)
{
}

// A missing or unreadable sysRoot yields an empty list, and nodes whose uevent gives no valid id
// are skipped.
std::vector<HidDeviceInfo> HidrawBus::Enumerate()
{
    std::vector<std::pair<long, std::string>> nodes;
    // The deleter closes the directory as soon as the if block is left.
    if (const std::unique_ptr<DIR, int (*)(DIR*)> dir{::opendir(sysRoot.c_str()), ::closedir})
    {
        while (const dirent* entry = ::readdir(dir.get()))
        {
            long number = 0;
            if (ParseNodeNumber(entry->d_name, number))
                nodes.emplace_back(number, entry->d_name);
        }
    }
    // Pairs sort by number first, so hidraw2 comes before hidraw10, which a name sort would
    // reverse.
    std::sort(nodes.begin(), nodes.end());

    std::vector<HidDeviceInfo> devices;
    for (const auto& node : nodes)
    {
        HidDeviceInfo info;
        const std::string deviceDir = sysRoot + "/" + node.second + "/device";
        if (!ReadUevent(deviceDir + "/uevent", info))
            continue;
        info.path = devRoot + "/" + node.second;
        // The HID device's name carries a sequence number that the kernel raises
        // for every new connection, so a quick re-plug on the same node differs.
        info.identity = node.second + "/" + LinkName(deviceDir);
        devices.push_back(std::move(info));
    }
    return devices;
}

// On failure error receives errno and the result is null; on success error is left untouched.
// O_NONBLOCK keeps writes from blocking past the poll's timeout.
std::unique_ptr<HidConnection> HidrawBus::Open(const HidDeviceInfo& device, int& error)
{
    int fd;
    do
        fd = ::open(device.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        error = errno;
        return nullptr;
    }
    return std::make_unique<HidrawConnection>(fd, writeTimeoutMs);
}
