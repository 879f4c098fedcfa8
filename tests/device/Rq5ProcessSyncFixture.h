#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/HidBus.h"
#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "device/Rq5ProcessHost.h"
#include "tests/device/EmulatorLink.h"
#include "tests/support/RecordingCursorBackend.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/services/CCCursor.h"

// Stands in for the editor: a page manager with an offscreen that counts its
// flushes and whole-page invalidations and records the value changes that
// reach it, with the update depth at which each arrived.
class SyncPageManager : public CCPageManager
{
public:
    struct Change
    {
        u32 id;
        i32 value;
    };

    SyncPageManager() : CCPageManager({0, 0, 200, 120}), offscreen(200, 120)
    {
        drawContext = &offscreen;
        drawingEnabled = 1;
    }
    ~SyncPageManager() override
    {
        StopFades();
        drawContext = nullptr;
    }

    void FlushRect(const CCRect&) override { ++flushes; }
    void Invalidate(bool objectOnly) override
    {
        if (!objectOnly)
            ++pageInvalidations;
        CCPageManager::Invalidate(objectOnly);
    }
    bool OnMessage(CCMsg* msg) override
    {
        if (msg != nullptr && msg->code == CCMSG_VALUE_CHANGED)
        {
            changes.push_back({msg->id, msg->value});
            return true;
        }
        return CCPageManager::OnMessage(msg);
    }

    CCDrawContext offscreen;
    int flushes = 0;
    int pageInvalidations = 0;
    std::vector<Change> changes;
};

// The page parts the device model reaches, as real toolkit objects: the
// content panel with a knob (velocity filter of configuration A) and a switch
// (controller enable of A), the device menu and the four information texts.
class SyncPage
{
public:
    static constexpr CCRect kKnobRect{10, 10, 42, 42};

    explicit SyncPage(SyncPageManager& manager)
    {
        root = new CCPageObject(CCRect{0, 0, 200, 120});
        manager.AddChild(root);
        content = new CCPanel({0, 0, 200, 80}, 0, 0, nullptr, 0);
        root->AddChild(content);
        knob = new CCPotControl(PARAM_VELOCITY_FILTER, kKnobRect, 0, 127, 0, 0, 0, nullptr, 0, 0);
        content->AddChild(knob);
        ccSwitch = new CControl(PARAM_CC_ENABLE, {50, 10, 60, 20}, 0, 1, 0, nullptr, 0);
        content->AddChild(ccSwitch);
        deviceMenu = new CCMenuSelectorEx(PARAM_DEVICE_SELECT, {0, 90, 100, 104}, 0, 0, 0, nullptr, 0);
        root->AddChild(deviceMenu);
        for (i32 i = 0; i < 4; ++i)
        {
            texts[i] = new CCStaticTextCtrl(CCID_NONE, {100 + 25 * i, 90, 124 + 25 * i, 104}, nullptr, 0, nullptr, 0);
            root->AddChild(texts[i]);
        }
    }

    CCPageObject* root;
    CCPanel* content;
    CCPotControl* knob;
    CControl* ccSwitch;
    CCMenuSelectorEx* deviceMenu;
    CCStaticTextCtrl* texts[4];
};

// A host that hands out the test page's parts and records every page refresh
// with the update depth and lock depth of the page manager at that moment.
class RecordingHost : public Rq5ProcessHost
{
public:
    struct Refresh
    {
        u16 updateDepth;
        u32 lockDepth;
    };

    RecordingHost(SyncPage& page, SyncPageManager& manager) : page(page), manager(manager) {}

    bool HasPage() override { return hasPage; }
    CCMenuSelectorEx* DeviceMenu() override { return hasPage ? page.deviceMenu : nullptr; }
    CCPanel* ContentPanel() override { return hasPage ? page.content : nullptr; }
    CCStaticTextCtrl* InformationTextCtrl(InformationText which) override
    {
        return hasPage && which < kInformationTextCount ? page.texts[which] : nullptr;
    }
    void UpdateFromProcess(Rq5Process&) override { refreshes.push_back({manager.updateCount, manager.mutex.Depth()}); }
    bool ChooseFileToOpen(char*, const std::string&) override { return false; }
    bool ChooseFileToSave(char*, const std::string&) override { return false; }

    SyncPage& page;
    SyncPageManager& manager;
    bool hasPage = true;
    std::vector<Refresh> refreshes;
};

// Passes everything to the emulators but spoils the answer to one chosen read:
// it fails, or it delivers only its first bytes.
class SpoilingBus : public HidBus
{
public:
    explicit SpoilingBus(std::shared_ptr<HidBus> inner) : inner(std::move(inner)) {}

    struct Target
    {
        u8 type;
        u16 command;
        std::array<u8, 4> index;
        int length; // bytes delivered; negative: the read fails
    };

    std::vector<HidDeviceInfo> Enumerate() override { return inner->Enumerate(); }
    std::unique_ptr<HidConnection> Open(const HidDeviceInfo& device, int& error) override
    {
        std::unique_ptr<HidConnection> connection = inner->Open(device, error);
        if (connection == nullptr)
            return nullptr;
        return std::make_unique<Connection>(std::move(connection), targets);
    }

    void Spoil(u8 type, u16 command, std::array<u8, 4> index, int length)
    {
        targets->push_back({type, command, index, length});
    }
    void Clear() { targets->clear(); }

private:
    class Connection : public HidConnection
    {
    public:
        Connection(std::unique_ptr<HidConnection> inner, std::shared_ptr<std::vector<Target>> targets)
            : inner(std::move(inner)), targets(std::move(targets))
        {
        }
        int SendOutputReport(const u8 report[HID_REPORT_SIZE]) override
        {
            std::copy_n(report, HID_REPORT_SIZE, last.begin());
            return inner->SendOutputReport(report);
        }
        int GetInputReport(u8 answer[HID_REPORT_SIZE]) override
        {
            u8 full[HID_REPORT_SIZE] = {};
            const int delivered = inner->GetInputReport(full);
            if (delivered < 0)
                return delivered;
            int length = delivered;
            for (const Target& target : *targets)
            {
                if (last[5] == target.type && (last[6] | last[7] << 8) == target.command &&
                    std::equal(target.index.begin(), target.index.end(), last.begin() + 8))
                    length = std::min(length, target.length);
            }
            if (length < 0)
                return -1;
            std::copy_n(full, length, answer);
            return length;
        }
        bool IsGone() override { return inner->IsGone(); }

    private:
        std::unique_ptr<HidConnection> inner;
        std::shared_ptr<std::vector<Target>> targets;
        std::array<u8, HID_REPORT_SIZE> last{};
    };

    std::shared_ptr<HidBus> inner;
    std::shared_ptr<std::vector<Target>> targets = std::make_shared<std::vector<Target>>();
};

// A device model wired as the editor wires it (editor back pointer, page
// manager's process, host), over a bus of emulated devices in strict mode.
class SyncFixture : public EmulatorLink
{
protected:
    void SetUp() override
    {
        EmulatorLink::SetUp();
        spoiling = std::make_shared<SpoilingBus>(bus);
        CHidDevice::SetBus(spoiling);

        CCCursor::cursorVisible = 1;
        CCCursor::pressPoint = {0, 0};
        CCCursor::remainder = {0, 0};
        CCCursor::SetBackend(&cursor);

        manager.process = &process;
        process.editor = &manager;
        process.host = &host;
        process.Init();
    }

    void TearDown() override
    {
        CCCursor::SetBackend(nullptr);
        CCPotControl::dragMode = CCPotControl::dragHorizontal;
        manager.process = nullptr;
        EmulatorLink::TearDown();
    }

    // An emulated device with its own name and identity.
    std::shared_ptr<Rq5Emulator> PlugNamed(const std::string& serial, const std::string& name)
    {
        auto device = Plug(serial);
        device->Settings().name.fill(0);
        std::copy_n(name.begin(), std::min<size_t>(name.size(), 16), device->Settings().name.begin());
        return device;
    }

    // The editor's connection check: the first refresh opens the manager, the
    // second lists what is plugged in and takes up the first device.
    void Connect()
    {
        CHidDevice::RefreshDeviceList(process.device);
        const int result = CHidDevice::RefreshDeviceList(process.device);
        if (result != 2)
            process.connected = result == 1 ? 1 : 0;
    }

    // The editor's device-menu choice.
    void SwitchTo(size_t entry)
    {
        process.device = HidDeviceList.at(entry);
        process.OnConnectionChanged();
    }

    PARAMETER_TABLE& Table() { return *process.GetParameterTable(); }

    void ClearLogs()
    {
        for (const auto& device : devices)
            device->ClearLog();
    }

    RecordingCursorBackend cursor;
    std::shared_ptr<SpoilingBus> spoiling;
    SyncPageManager manager;
    SyncPage page{manager};
    RecordingHost host{page, manager};
    Rq5Process process;
};
