#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/CHidDevice.h"
#include "emulator/EmulatorBus.h"
#include "platform/ResourceCipher.h"
#include "tests/support/RecordingCursorBackend.h"
#include "tests/support/RecordingPopupMenuBackend.h"
#include "tests/support/ScriptedAlertResponder.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/services/CCSystem.h"
#include "toolkit/time/CCClock.h"
#include "toolkit/time/CCManualTimerBackend.h"
#include "toolkit/time/CCTimerBackend.h"

// Everything the editor reaches outside itself, made deterministic: timers and
// the millisecond clock move together only when a test advances them; cursor
// and pop-up menus are recorded, alerts answered from a script; devices are
// emulators on a bus of their own, and every test ends with their strict mode
// having recorded no protocol violation. Preferences and application data go
// to a fresh folder per test; the images come from the built archive.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/rq5-editor-test-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        home = folder;
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);

        current = this;
        CCSetClock(&FixtureClock);
        CCTimerBackend::SetMain(&timers);
        CCCursor::SetBackend(&cursor);
        CCSystem::SetAlertResponder(&alerts);

        CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
        CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
        CCSetResourceFolder(RQ5_BINARY_DIR "/bin/Resources");
        CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
        CCInitToolkit();

        bus = std::make_shared<EmulatorBus>();
        CHidDevice::SetBus(bus);
    }

    void TearDown() override
    {
        ExpectNoProtocolViolations();
        CHidDevice::SetBus(nullptr);

        CCExitToolkit();
        CCSetHook(CCHOOK_RESOURCE_DATA, static_cast<ResourceDataHook>(nullptr));
        CCSetResourceFolder("");
        CCSystem::SetAlertResponder(nullptr);
        CCCursor::SetBackend(nullptr);
        CCTimerBackend::SetMain(nullptr);
        CCSetClock(nullptr);
        current = nullptr;

        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(home);
    }

    // A new emulated device on the bus, in strict mode.
    std::shared_ptr<Rq5Emulator> Plug(const std::string& serial, const std::string& name = "Rq5 velvaneth")
    {
        auto device = std::make_shared<Rq5Emulator>(serial, name);
        device->SetStrict(true);
        bus->Add(device);
        devices.push_back(device);
        return device;
    }

    void ExpectNoProtocolViolations() const
    {
        for (const auto& device : devices)
            for (const std::string& violation : device->Violations())
                ADD_FAILURE() << device->Serial().value_or("(no serial)") << ": " << violation;
    }

    // Moves timers and clock on together, firing what comes due on the way.
    void Advance(u64 ms) { timers.Advance(ms); }

    // The toolkit clock reads the timers' clock plus this offset, so a test
    // can put the clock just before its 32-bit wrap.
    u32 clockOffset = 0;

    CCManualTimerBackend timers;
    RecordingCursorBackend cursor;
    RecordingPopupMenuBackend popups;
    ScriptedAlertResponder alerts;
    std::shared_ptr<EmulatorBus> bus;
    std::vector<std::shared_ptr<Rq5Emulator>> devices;
    std::string home;

private:
    static u32 FixtureClock() { return current ? static_cast<u32>(current->timers.Now()) + current->clockOffset : 0; }

    static inline EditorFixture* current = nullptr;
};
