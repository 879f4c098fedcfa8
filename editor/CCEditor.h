#pragma once

#include <functional>
#include <string>

#include "editor/EditorIds.h"
#include "toolkit/core/CCPageManager.h"

class CBackPage;
class CCDrawContext;
class CPrefs;
class EditorProcessHost;
class Rq5Process;

// The page manager the window shows: owns the device model, the main page and
// the preferences, writes every change to the device, polls it and carries out
// the editor's own commands. The host installs all six callbacks, makes the
// offscreen, then calls Open once.
class CCEditor : public CCPageManager
{
public:
    static constexpr u32 kPollMs = 250;
    static constexpr u32 kConnectionCheckMs = 1001;
    static constexpr u32 kFirmwareDelayMs = 3000;
    static constexpr u32 kErasePauseMs = 200;

    CCEditor();
    ~CCEditor() override;

    virtual void Open();
    void FlushRect(const CCRect& area) override;
    bool OnMessage(CCMsg* msg) override;

    // Starts the firmware updater with the chosen file and waits for it; on
    // failure tells the user and opens the download page.
    bool RunFirmwareUpdater();

    // Host callbacks. requestRepaint may come on the fade thread with the
    // page-manager lock held: it must only post a repaint of the area.
    std::function<void(const CCRect& area)> requestRepaint;
    std::function<void()> requestQuit;
    std::function<void()> requestMinimise;
    std::function<void(bool)> setAlwaysOnTop;
    // path: a buffer of RQ5_PATH_BUFFER_SIZE bytes; true when a file was chosen.
    std::function<bool(char* path, const std::string& patterns)> chooseFileToOpen;
    std::function<bool(char* path, const std::string& patterns)> chooseFileToSave;

    Rq5Process* process = nullptr;
    CBackPage* page = nullptr;
    u32 pageBackgroundId = 200;
    u16 pageWidth = 640;
    u16 pageHeight = 480;
    CCRect pageRect{0, 0, 640, 480};
    CPrefs* prefs = nullptr;
    CCDrawContext* offscreen = nullptr;
    std::string firmwarePath;

    // The erase's pause between the erase and the name's write; sleeps the
    // main thread unless replaced.
    std::function<void(u32 ms)> pause;
    // The updater program; "Firmware Updater" beside the executable unless replaced.
    std::string updaterPath;
    // The udev rule a device that may not be opened asks for, by absolute
    // path; the running program's own unless replaced, empty when it has none.
    std::string udevRulePath;

private:
    void HandleValueChanged(CCMsg* msg);
    void HandleParameterChange(CCMsg* msg);
    bool SendEdit(u32 id);
    void PollDevice();
    void CheckConnection();
    // One alert per device that a check found but could not open.
    void ReportDevicesThatCannotBeOpened();
    void ShowMarker();
    void ShowStatus(u32 status);
    void SelectDevice(f32 value);
    void SetViewSelection(i32 value);
    void Erase();
    void RequestFirmwareUpdate();
    void Save();
    void Load();
    void KeepContentDisabledWhileDisconnected();

    EditorProcessHost* host = nullptr;
};
