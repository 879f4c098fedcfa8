#include "device/CHidDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "device/HidrawBus.h"

namespace
{
constexpr int kAttempts = 3;

// Link state, main thread only. Defined before HidDeviceList so that it
// outlives the listed handles at exit.
int HidHandleCount = 0;
bool HidManagerOpen = false;
std::shared_ptr<HidBus> HidBusInUse;
std::vector<HidDeviceRef> HidKnownDevices; // matched devices of the last scan
std::vector<HidDeviceRef> HidMatchedQueue;
std::vector<HidDeviceRef> HidRemovedQueue;
std::vector<HidDeviceRef> HidUnopenedDevices; // found, with a serial, but not opened yet
std::vector<HidOpenFailure> HidOpenFailures;

bool SameConnection(const HidDeviceInfo& a, const HidDeviceInfo& b)
{
    return a.path == b.path && a.identity == b.identity;
}

bool Vanished(const HidDeviceNode& node)
{
    return node.connection != nullptr && node.connection->IsGone();
}

void CloseManager()
{
    HidManagerOpen = false;
    HidKnownDevices.clear();
    HidUnopenedDevices.clear();
    HidOpenFailures.clear();
}

// Queues the difference between the last scan and this one. A node that hung
// up counts as removed, and stays so while the bus still shows that connection;
// a new connection on the same path has a new identity and is taken up.
void ScanBus()
{
    std::vector<HidDeviceInfo> found = HidBusInUse->Enumerate();
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const HidDeviceInfo& info) {
                                   return info.vendorId != HID_VENDOR_ID || info.productId != HID_PRODUCT_ID;
                               }),
                found.end());

    for (auto it = HidKnownDevices.begin(); it != HidKnownDevices.end();)
    {
        HidDeviceNode& node = **it;
        const bool present = std::any_of(found.begin(), found.end(), [&](const HidDeviceInfo& info) {
            return SameConnection(info, node.info);
        });
        if (!node.dead && (!present || Vanished(node)))
        {
            CHidDevice::OnDeviceRemoved(*it);
            node.dead = true;
        }
        if (present)
            ++it;
        else
            it = HidKnownDevices.erase(it);
    }

    for (HidDeviceInfo& info : found)
    {
        const bool known = std::any_of(HidKnownDevices.begin(), HidKnownDevices.end(),
                                       [&](const HidDeviceRef& node) { return SameConnection(info, node->info); });
        if (known)
            continue;
        auto node = std::make_shared<HidDeviceNode>();
        node->info = std::move(info);
        node->bus = HidBusInUse;
        HidKnownDevices.push_back(node);
        CHidDevice::OnDeviceMatched(node);
    }
}
}

std::vector<CHidDevice> HidDeviceList;

CHidDevice::CHidDevice()
{
    ++HidHandleCount;
}

CHidDevice::CHidDevice(const CHidDevice& other) : serial(other.serial), device(other.device)
{
    ++HidHandleCount;
    Open();
}

CHidDevice::CHidDevice(std::string serial, HidDeviceRef device) : serial(std::move(serial)), device(std::move(device))
{
    ++HidHandleCount;
    Open();
}

CHidDevice& CHidDevice::operator=(const CHidDevice& other)
{
    if (this == &other)
        return *this;
    Close();
    serial = other.serial;
    device = other.device;
    Open();
    return *this;
}

CHidDevice::~CHidDevice()
{
    Close();
    serial.clear();
    if (--HidHandleCount == 0)
        CloseManager();
}

void CHidDevice::Open()
{
    if (!device)
        return;
    if (device->openCount++ == 0)
    {
        int error = 0;
        device->connection = device->bus->Open(device->info, error);
        if (device->connection == nullptr)
            device->openError = error != 0 ? error : EIO;
    }
}

void CHidDevice::Close()
{
    if (!device)
        return;
    if (device->openCount > 0 && --device->openCount == 0)
        device->connection.reset();
    device.reset();
}

bool CHidDevice::Transfer(u32 direction, u32 type, u32 command, const u8* index, u8* data, u32* delivered)
{
    if (!device)
        return false;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        HidConnection* connection = device->connection.get();
        if (connection == nullptr || connection->IsGone())
            continue;
        u8 report[HID_REPORT_SIZE];
        HidBuildCommandReport(direction, type, command, index, report);
        if (connection->SendOutputReport(report) != 0)
            continue;
        if (connection->IsGone())
            continue;
        if (direction == HID_DIR_WRITE)
        {
            if (connection->SendOutputReport(data) == 0)
                return true;
            continue;
        }
        u8 answer[HID_REPORT_SIZE] = {};
        const int length = connection->GetInputReport(answer);
        if (length < 0)
            continue;
        const u32 copied = static_cast<u32>(std::min(length, static_cast<int>(HID_REPORT_SIZE)));
        std::memcpy(data, answer, copied);
        if (delivered != nullptr)
            *delivered = copied;
        return true;
    }
    return false;
}

void CHidDevice::OnDeviceMatched(const HidDeviceRef& device)
{
    if (device)
        HidMatchedQueue.push_back(device);
}

void CHidDevice::OnDeviceRemoved(const HidDeviceRef& device)
{
    if (device)
        HidRemovedQueue.push_back(device);
}

std::vector<HidOpenFailure> CHidDevice::TakeOpenFailures()
{
    std::vector<HidOpenFailure> failures;
    failures.swap(HidOpenFailures);
    return failures;
}

void CHidDevice::SetBus(std::shared_ptr<HidBus> bus)
{
    HidDeviceList.clear();
    HidMatchedQueue.clear();
    HidRemovedQueue.clear();
    CloseManager();
    HidBusInUse = std::move(bus);
}

int CHidDevice::RefreshDeviceList(CHidDevice& current)
{
    std::vector<std::string> oldSerials;
    for (const CHidDevice& entry : HidDeviceList)
        oldSerials.push_back(entry.serial);

    // Like the platform's HID manager, a new manager reports the devices already
    // present afterwards: they are listed from the next refresh on.
    if (!HidManagerOpen)
    {
        if (!HidBusInUse)
            HidBusInUse = std::make_shared<HidrawBus>();
        HidManagerOpen = true;
    }
    else
    {
        ScanBus();
    }

    // A device that cannot be opened would take every request and answer none:
    // it waits unlisted, and is tried again at every refresh, so that access
    // granted later (the udev rule installed) takes it up without a re-plug.
    // One that has gone since is not tried: its node may be another device's by now.
    std::vector<HidDeviceRef> candidates;
    for (const HidDeviceRef& node : HidUnopenedDevices)
    {
        if (!node->dead)
            candidates.push_back(node);
    }
    HidUnopenedDevices.clear();
    for (const HidDeviceRef& node : HidMatchedQueue)
    {
        if (node->info.serial)
            candidates.push_back(node);
    }
    HidMatchedQueue.clear();
    std::vector<HidDeviceRef> arrived;
    for (const HidDeviceRef& node : candidates)
    {
        CHidDevice handle(*node->info.serial, node);
        if (handle.IsOpen())
        {
            HidDeviceList.push_back(handle);
            arrived.push_back(node);
            continue;
        }
        HidUnopenedDevices.push_back(node);
        if (!node->openFailureTold)
        {
            HidOpenFailures.push_back({*node->info.serial, node->info.path, node->openError});
            node->openFailureTold = true;
        }
    }

    std::vector<HidDeviceRef> removed;
    removed.swap(HidRemovedQueue);
    for (const HidDeviceRef& node : removed)
    {
        auto it = std::find_if(HidDeviceList.begin(), HidDeviceList.end(),
                               [&](const CHidDevice& entry) { return entry.device == node; });
        if (it != HidDeviceList.end())
            HidDeviceList.erase(it);
        HidUnopenedDevices.erase(std::remove(HidUnopenedDevices.begin(), HidUnopenedDevices.end(), node),
                                 HidUnopenedDevices.end());
    }

    for (auto serialIt = oldSerials.rbegin(); serialIt != oldSerials.rend(); ++serialIt)
    {
        auto it = std::find_if(HidDeviceList.begin(), HidDeviceList.end(),
                               [&](const CHidDevice& entry) { return entry.serial == *serialIt; });
        if (it != HidDeviceList.end())
            std::rotate(HidDeviceList.begin(), it, it + 1);
    }

    if (HidDeviceList.empty())
    {
        current.Close();
        current.serial.clear();
        return 0;
    }
    const auto sameConnection = std::find_if(HidDeviceList.begin(), HidDeviceList.end(),
                                              [&](const CHidDevice& entry) { return current.RefersTo(entry); });
    if (sameConnection != HidDeviceList.end())
        return 2;
    // The current device unplugged and plugged in again is a new connection
    // under the same serial: take it up rather than keep the dead one. Only a
    // device that has just arrived can be it; one listed before under the same
    // serial is another unit.
    if (current.device)
    {
        const auto sameSerial = std::find_if(HidDeviceList.begin(), HidDeviceList.end(), [&](const CHidDevice& entry) {
            return entry.serial == current.serial &&
                   std::find(arrived.begin(), arrived.end(), entry.device) != arrived.end();
        });
        if (sameSerial != HidDeviceList.end())
        {
            current = *sameSerial;
            return 1;
        }
    }
    current = HidDeviceList.front();
    return 1;
}
