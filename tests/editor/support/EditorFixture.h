#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <vector>

#include "device/CHidDevice.h"
#include "device/Rq5Process.h"
#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "editor/CPrefs.h"
#include "emulator/EmulatorBus.h"
#include "platform/ResourceCipher.h"
#include "tests/support/RecordingCursorBackend.h"
#include "tests/support/RecordingPopupMenuBackend.h"
#include "tests/support/ScriptedAlertResponder.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/draw/CCDrawContext.h"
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
// to a fresh folder per test; the images come from the built archive. The
// editor is made as the host component makes it, its callbacks recorded, and
// web addresses go to a stand-in opener that notes them.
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
        mainThread = std::this_thread::get_id();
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

        InstallFakeOpener();
    }

    void TearDown() override
    {
        CloseEditor();
        ReapChildren();
        ::setenv("PATH", savedPath.c_str(), 1);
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
    void Advance(u64 ms)
    {
        timers.Advance(ms);
        FixtureClock();
    }

    // The editor as the host makes it: constructed, its offscreen installed
    // under the page-manager lock, every callback in place, opened, drawn
    // once, then open for invalidation and fades.
    CCEditor& OpenEditor()
    {
        editor = std::make_unique<CCEditor>();
        {
            CCLock lock(editor->mutex);
            offscreen = std::make_unique<CCDrawContext>(640, 480);
            editor->offscreen = offscreen.get();
            editor->drawContext = offscreen.get();
        }
        editor->requestRepaint = [this](const CCRect& area) {
            ++repaints;
            std::lock_guard<std::mutex> lock(repaintedLock);
            repainted.push_back(area);
        };
        editor->requestQuit = [this] { ++quits; };
        editor->requestMinimise = [this] { ++minimises; };
        editor->setAlwaysOnTop = [this](bool on) { alwaysOnTop.push_back(on); };
        editor->chooseFileToOpen = [this](char* path, const std::string& patterns) {
            return Choose(openPatterns, openChoices, path, patterns);
        };
        editor->chooseFileToSave = [this](char* path, const std::string& patterns) {
            proposedNames.emplace_back(path);
            return Choose(savePatterns, saveChoices, path, patterns);
        };
        editor->pause = [this](u32 ms) { pauses.push_back(ms); };
        editor->Open();
        {
            CCLock lock(editor->mutex);
            editor->drawingEnabled = 1;
            editor->Redraw(offscreen.get(), nullptr);
        }
        editor->open = 1;
        return *editor;
    }

    void CloseEditor()
    {
        editor.reset();
        offscreen.reset();
    }

    // The next case of a table starts with no editor, no error shown and an
    // empty bus; the devices of the case before are checked first.
    void StartOver()
    {
        CloseEditor();
        ExpectNoProtocolViolations();
        devices.clear();
        alerts.errors.clear();
        bus = std::make_shared<EmulatorBus>();
        CHidDevice::SetBus(bus);
    }

    // Opens the editor on the devices plugged in so far and runs it to its
    // first connection check, which takes the first listed device up.
    void OpenConnected()
    {
        OpenEditor();
        Advance(kFirstCheckMs);
    }

    // The first poll at least 1,001 ms after the editor opened.
    static constexpr u64 kFirstCheckMs = 1250;

    // What identifies a request: direction, type, command and index bytes.
    using RequestKey = std::tuple<u8, u8, u16, std::array<u8, 4>>;
    static RequestKey Key(const Rq5Emulator::Request& r) { return {r.direction, r.type, r.command, r.index}; }
    static std::vector<RequestKey> Keys(const std::vector<Rq5Emulator::Request>& requests, size_t from = 0,
                                        size_t count = SIZE_MAX)
    {
        std::vector<RequestKey> keys;
        for (size_t i = from; i < requests.size() && keys.size() < count; ++i)
            keys.push_back(Key(requests[i]));
        return keys;
    }

    // The full read: six global reads, nine per configuration, four global,
    // then the 24 zone rows. An index byte once set keeps its value.
    static std::vector<RequestKey> FullRead()
    {
        std::vector<RequestKey> keys;
        std::array<u8, 4> index{};
        auto global = [&](u16 command) { keys.emplace_back(HID_DIR_READ, HID_TYPE_GLOBAL, command, index); };
        for (u16 command : {3, 11, 12, 0, 4, 1})
            global(command);
        for (u8 k = 0; k < 4; ++k)
        {
            index[0] = k;
            for (u16 command : {0, 1, 2, 3, 5, 4, 6, 7, 8})
                keys.emplace_back(HID_DIR_READ, HID_TYPE_CONFIG, command, index);
        }
        for (u16 command : {6, 14, 13, 8})
            global(command);
        for (u8 k = 0; k < 4; ++k)
            for (u8 r = 0; r < 6; ++r)
                keys.emplace_back(HID_DIR_READ, HID_TYPE_ZONE, 0, std::array<u8, 4>{k, r, 0, 0});
        return keys;
    }

    // The poll's reads with the device's active configuration.
    static std::vector<RequestKey> PollReads(u8 activeConfig)
    {
        const std::array<u8, 4> zero{};
        return {{HID_DIR_READ, HID_TYPE_GLOBAL, 1, zero},
                {HID_DIR_READ, HID_TYPE_GLOBAL, 12, zero},
                {HID_DIR_READ, HID_TYPE_GLOBAL, 0, zero},
                {HID_DIR_READ, HID_TYPE_CONFIG, 2, std::array<u8, 4>{activeConfig, 0, 0, 0}},
                {HID_DIR_READ, HID_TYPE_GLOBAL, 8, zero}};
    }

    static size_t Writes(const Rq5Emulator& device)
    {
        size_t n = 0;
        for (const auto& r : device.Requests())
            n += r.direction == HID_DIR_WRITE;
        return n;
    }

    Rq5Process& Process() { return *editor->process; }
    CBackPage& Page() { return *editor->page; }

    // A press and a release of the left button at the point.
    void Click(const CCPoint& point)
    {
        Mouse(CCMSG_MOUSE_DOWN, point);
        Mouse(CCMSG_MOUSE_UP, point);
    }
    bool Mouse(u16 code, const CCPoint& point, const CCPoint& offset = {0, 0})
    {
        CCMouseMsg msg;
        msg.code = code;
        msg.x = point.x;
        msg.y = point.y;
        msg.dx = offset.x;
        msg.dy = offset.y;
        msg.screenX = point.x + 100;
        msg.screenY = point.y + 100;
        return editor->DispatchMessage(&msg);
    }
    // The centre of the rectangle of the first object below the editor with this id.
    CCPoint CentreOf(u32 id)
    {
        CCPageObject* obj = editor->FindChild(id, true);
        EXPECT_NE(obj, nullptr) << "no object with id " << id;
        if (obj == nullptr)
            return {-1, -1};
        return {(obj->rect.left + obj->rect.right) / 2, (obj->rect.top + obj->rect.bottom) / 2};
    }
    // A control's report of a change, as a control without a place on the page yet would send it.
    bool SendValueChanged(u32 id, i32 value, f32 fvalue)
    {
        CCMsg msg(CCMSG_VALUE_CHANGED, id, value, nullptr, fvalue);
        return editor->DispatchMessage(&msg);
    }

    // Waits for every opener started so far, then reads the addresses they were given.
    std::vector<std::string> OpenedUrls()
    {
        ReapChildren();
        std::vector<std::string> urls;
        std::ifstream in(home + "/opened");
        for (std::string line; std::getline(in, line);)
            urls.push_back(line);
        return urls;
    }

    // The toolkit clock reads the timers' clock plus this offset, so a test
    // can put the clock just before its 32-bit wrap.
    u32 clockOffset = 0;

    std::unique_ptr<CCEditor> editor;
    std::unique_ptr<CCDrawContext> offscreen;
    std::atomic<int> repaints{0};
    // The area of every repaint request, in order; the fade thread asks too.
    std::vector<CCRect> repainted;
    std::mutex repaintedLock;
    int quits = 0;
    int minimises = 0;
    std::vector<bool> alwaysOnTop;
    // Each chooser answers with the next scripted path; nullopt or an empty script cancels.
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;
    std::vector<std::string> openPatterns;
    std::vector<std::string> savePatterns;
    std::vector<std::string> proposedNames;
    std::vector<u32> pauses;

    CCManualTimerBackend timers;
    RecordingCursorBackend cursor;
    RecordingPopupMenuBackend popups;
    ScriptedAlertResponder alerts;
    std::shared_ptr<EmulatorBus> bus;
    std::vector<std::shared_ptr<Rq5Emulator>> devices;
    std::string home;

private:
    static bool Choose(std::vector<std::string>& patternsSeen, std::deque<std::optional<std::string>>& choices,
                       char* path, const std::string& patterns)
    {
        patternsSeen.push_back(patterns);
        if (choices.empty())
            return false;
        std::optional<std::string> choice = choices.front();
        choices.pop_front();
        if (!choice)
            return false;
        std::snprintf(path, RQ5_PATH_BUFFER_SIZE, "%s", choice->c_str());
        return true;
    }

    // xdg-open's stand-in on PATH: one line per address it is given.
    void InstallFakeOpener()
    {
        const std::string bin = home + "/bin";
        std::filesystem::create_directories(bin);
        const std::string fake = bin + "/xdg-open";
        std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << home << "/opened'\n";
        std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    }

    static void ReapChildren()
    {
        int status = 0;
        while (::waitpid(-1, &status, 0) > 0 || errno == EINTR)
        {
        }
    }

    std::string savedPath;

    // The timers' clock belongs to the main thread; the fade thread reads the
    // reading the main thread made last.
    static u32 FixtureClock()
    {
        if (current == nullptr)
            return 0;
        if (std::this_thread::get_id() != current->mainThread)
            return current->sharedNow.load();
        const u32 now = static_cast<u32>(current->timers.Now()) + current->clockOffset;
        current->sharedNow.store(now);
        return now;
    }

    std::thread::id mainThread;
    std::atomic<u32> sharedNow{0};

    static inline EditorFixture* current = nullptr;
};
