/*
 * Runs the editor window's work on top of the page manager. Open builds the device model, its host
 * link, the main page and the preferences, connects to the first device the list offers and starts
 * a repeating poll timer. OnMessage sends value changes either to parameter handling, which stores
 * the user's value in the model and writes it to a connected device, or to the editor's own
 * commands such as save, load, erase, firmware update and window actions. Timer messages run the
 * firmware updater or the device poll, which checks the connection about once a second, reads a
 * few live records and the status flags, then updates the config marker and status LEDs. The
 * process, page and prefs pointers are shared by every handler, and most check them for null
 * first.
 */
#include "editor/CCEditor.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Rq5Settings.h"
#include "device/HidProtocol.h"
#include "device/HidReadAnswer.h"
#include "device/HidRequests.h"
#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "editor/CBackPage.h"
#include "editor/CPrefs.h"
#include "editor/EditorProcessHost.h"
#include "editor/FirmwareUpdaterLaunch.h"
#include "editor/UdevRulePath.h"
#include "toolkit/controls/CCIndicator.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/controls/CSimpleButton.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/services/CCSystem.h"
#include "toolkit/time/CCClock.h"
#include "toolkit/time/CCTimerSet.h"

namespace
{
// Indexed by the view selection 0 to 5; 0 and 5 both read "Save All" because Save treats both
// targets as the whole settings file, while 1 to 4 name configs A to D.
constexpr const char* kSaveLabels[6] = {"Save All",           "Save midi config A", "Save midi config B",
                                        "Save midi config C", "Save midi config D", "Save All"};

constexpr const char* kLatencyText =
    "This will enable a special Latency Test Mode.\n\nIn this mode, the logo on the Rq5 velvaneth will flash and at "
    "the same instant middle C will be sent as a MIDI note. Use this to test the audio latency of your computer "
    "configuration.\n\nYou should hear the note start when the logo lights, and you should hear the note stop when "
    "the logo goes dark. \n\nDo you want to start Latency Test Mode?";
constexpr const char* kEraseQuestion = "Are you sure ? This will erase all settings";
constexpr const char* kUpdaterProblem = "There was a problem running the Firmware Updater.\n\nPlease download the "
                                        "Firmware Updater, unzip it and place it in the same folder as this Editor.";
constexpr const char* kFirmwareUpdateFailed = "Firmware Update Failed";

// Bit positions in the device's status word, one per status LED: ShowStatus lights LED i from bit
// kStatusBits[i], so a status of 0x24 (bits 2 and 5) lights LEDs 0 and 2 and leaves LED 1 dark.
constexpr u32 kStatusBits[3] = {2, 4, 5};

// Zone parameters repeat every PARAM_ZONE_SIZE ids from PARAM_ZONE_BASE, so the offset inside a
// zone picks the fields the page reacts to: the ZONE_MODE field of any zone gives offset ZONE_MODE
// and is forwarded. Other ids forwarded are the four CC enables, the curve ids from PARAM_CURVE_A
// through PARAM_CURVE_B + 3, and the pedal view.
bool IsForwardedToPage(u32 id)
{
    if (id >= PARAM_ZONE_BASE && id < PARAM_COUNT - 1)
    {
        const u32 offset = (id - PARAM_ZONE_BASE) % PARAM_ZONE_SIZE;
        return offset == ZONE_ENABLE || offset == ZONE_MODE || offset == ZONE_SCALE_ENABLE ||
               offset == ZONE_NOTE_RANGE_2_ENABLE || offset == ZONE_OPTION_15;
    }
    return (id >= PARAM_CC_ENABLE && id < PARAM_CC_ENABLE + 4) || (id >= PARAM_CURVE_A && id < PARAM_CURVE_B + 4) ||
           id == CCID_PEDAL_VIEW;
}

// The default pause for Erase; it blocks the calling thread for the whole wait.
void SleepMs(u32 ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A word a shell takes as it stands, whatever the path holds.
std::string ShellQuoted(const std::string& word)
{
    // Wraps the word in single quotes and turns each single quote inside it into '\'' (close,
    // escaped quote, reopen), so a path such as it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The device's name as the model holds it, when it was read.
std::string KnownDeviceName(Rq5Process& process)
{
    // Gives an empty name when there is no table or the name record has not been read. strnlen
    // stops at PARAM_STRING_LENGTH, so a name that fills its buffer with no terminator is not read
    // past.
    const PARAMETER_TABLE* table = process.GetParameterTable();
    if (table == nullptr || !process.IsRecordKnown(RECORD_DEVICE_NAME))
        return {};
    const char* name = static_cast<const char*>(table->GetData(PARAM_DEVICE_NAME));
    return name != nullptr ? std::string(name, ::strnlen(name, PARAM_STRING_LENGTH)) : std::string();
}

// Names the device that failed and why, and the device in use instead when one is connected. It
// adds the udev advice only for permission errors, and the advice is a ready shell command only
// when a rule path is known.
std::string CannotOpenText(const HidOpenFailure& failure, Rq5Process& process, const std::string& rulePath)
{
    std::string text = "An Rq5 velvaneth (serial number " + failure.serial + ") was found but cannot be opened: " +
                       std::strerror(failure.error) + ".";
    if (process.connected && process.device.HasDevice())
    {
        const std::string name = KnownDeviceName(process);
        text += " The editor uses the Rq5 velvaneth " + (name.empty() ? "" : "\"" + name + "\" ") +
                "(serial number " + process.device.GetSerial() + ") instead.";
    }
    // Only a node the user may not open is a matter of the udev rule.
    if (failure.error != EACCES && failure.error != EPERM)
        return text;
    text += "\n\nTo give your user access to it, install the udev rule";
    if (rulePath.empty())
        return text + " 70-rq5-velvaneth.rules as the README describes.";
    return text + ":\nsudo install -m 644 " + ShellQuoted(rulePath) +
           " /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger";
}
}

// The page is a fixed 640 by 480. The pause and both paths start from their defaults and may be
// replaced before they are used.
CCEditor::CCEditor()
    : CCPageManager(CCRect{0, 0, 640, 480}), pause(SleepMs), updaterPath(DefaultFirmwareUpdaterPath()),
      udevRulePath(DefaultUdevRulePath())
{
}

// Fades stop before anything is torn down. The process's host link and the manager's copy of the
// process pointer are cleared before the deletes, so neither is left pointing at a freed object.
CCEditor::~CCEditor()
{
    StopFades();
    delete prefs;
    prefs = nullptr;
    if (process != nullptr)
        process->host = nullptr;
    CCPageManager::process = nullptr;
    delete process;
    process = nullptr;
    delete host;
    host = nullptr;
    firmwarePath.clear();
    requestRepaint = nullptr;
    requestQuit = nullptr;
    requestMinimise = nullptr;
    setAlwaysOnTop = nullptr;
    chooseFileToOpen = nullptr;
    chooseFileToSave = nullptr;
}

// The order matters: the process is linked to the editor and its host before Init, and prefs exist
// before the first device refresh, menu and connection update. A refresh result of 2 leaves the
// connected flag as it was, 1 means connected, and any other value means disconnected. Polling
// then starts every kPollMs (250 ms).
void CCEditor::Open()
{
    process = new Rq5Process();
    CCPageManager::process = process;
    process->editor = this;
    host = new EditorProcessHost(*this);
    process->host = host;

    process->Init();

    process->ClearBindings();
    page = new CBackPage(this, pageRect, pageBackgroundId);
    AddChild(page);
    page->owner = this;

    prefs = new CPrefs(CPrefs::kApplicationId, this);
    prefs->CreatePreferences();
    process->prefs = prefs;

    const int r = CHidDevice::RefreshDeviceList(process->device);
    if (r != 2)
        process->connected = r == 1 ? 1 : 0;
    process->RefreshDeviceMenu();
    process->OnConnectionChanged();

    drawingEnabled = 1;
    timerSet->StartRepeating(CCTIMER_DEVICE_POLL, kPollMs);
}

// Hands the area to the host's repaint callback; without a callback the flush does nothing.
void CCEditor::FlushRect(const CCRect& area)
{
    if (requestRepaint)
        requestRepaint(area);
}

// A value change is handled entirely here and reports true. Timer messages are acted on and then
// still passed to the base class, like every other code, and this returns false for them.
bool CCEditor::OnMessage(CCMsg* msg)
{
    if (msg == nullptr)
        return false;
    if (msg->code == CCMSG_VALUE_CHANGED)
    {
        HandleValueChanged(msg);
        return true;
    }
    if (msg->code == CCMSG_TIMER)
    {
        // This is the one-shot timer that RequestFirmwareUpdate starts kFirmwareDelayMs after the
        // device accepted the update command.
        if (msg->id == CCTIMER_FIRMWARE_UPDATE)
        {
            if (!RunFirmwareUpdater())
                CCSystem::ShowError(kFirmwareUpdateFailed);
        }
        else if (msg->id == CCTIMER_DEVICE_POLL && process != nullptr)
            PollDevice();
    }
    CCPageManager::OnMessage(msg);
    return false;
}

// Ids below PARAM_COUNT are device parameters; ids above are preferences and editor commands.
// Preference values are stored through SetInt, the web link opens only on value 0, and
// always-on-top is on only for value 1.
void CCEditor::HandleValueChanged(CCMsg* msg)
{
    const u32 id = msg->id;
    if (id < PARAM_COUNT)
    {
        HandleParameterChange(msg);
        return;
    }
    switch (id)
    {
    case CCPREF_POT_CONTROL:
    case CCPREF_DISPLAY_NOTES:
    case CCPREF_TOPMOST:
        if (prefs != nullptr)
            prefs->SetInt(static_cast<u16>(id), msg->value, true);
        break;
    case CCID_VIEW_SELECTOR:
        SetViewSelection(msg->value);
        break;
    case CCID_WEB_LINK:
        if (msg->value == 0)
            CCSystem::OpenURL(rq5settings::kMakerWebAddress);
        break;
    case CCID_QUIT:
        if (requestQuit)
            requestQuit();
        break;
    case CCID_ALWAYS_ON_TOP:
        if (setAlwaysOnTop)
            setAlwaysOnTop(msg->value == 1);
        break;
    case CCID_MINIMISE:
        if (requestMinimise)
            requestMinimise();
        break;
    case CCID_SAVE:
        Save();
        break;
    case CCID_LOAD:
        Load();
        break;
    case CCID_ERASE:
        Erase();
        break;
    case CCID_FIRMWARE_UPDATE:
        RequestFirmwareUpdate();
        break;
    default:
        break;
    }
}

// The model takes the user's value first, even when disconnected, and only a connected device is
// sent the edit. A latency-test value of 0 is sent at once, while a non-zero one is sent only
// after the user says yes. A renamed device refreshes the device menu and the page.
void CCEditor::HandleParameterChange(CCMsg* msg)
{
    const u32 id = msg->id;
    if (process != nullptr)
    {
        PARAMETER_TABLE* table = process->GetParameterTable();
        process->SetUserValue(id, msg->fvalue);
        if (process->connected)
        {
            switch (id)
            {
            case PARAM_DEVICE_NAME:
                SendEdit(id);
                process->RefreshDeviceMenu();
                if (page != nullptr)
                    page->UpdateFromProcess(process);
                break;
            case PARAM_DEVICE_SELECT:
                SelectDevice(msg->fvalue);
                break;
            case PARAM_LATENCY_TEST:
                if (table == nullptr || table->GetByte(id) == 0 || CCSystem::AskYesNo(kLatencyText))
                    SendEdit(id);
                break;
            default:
                // The page's rules follow the value the model went back to.
                if (!SendEdit(id))
                    return;
                break;
            }
        }
    }
    // Forwarding to the page also happens when disconnected or when there is no process, so the
    // page's own rules still follow the value.
    if (page != nullptr && IsForwardedToPage(id))
        page->HandleMessage(msg);
}

// False when nothing was sent because the record's other values could not be
// read: the controls then show what the model holds again. A write the device
// did not take keeps the user's value until the record is read back. Either
// way the user is told once, and a drag ends, or it would try again at every step.
bool CCEditor::SendEdit(u32 id)
{
    // Every result other than kNotRead and kNotWritten counts as success.
    const Rq5Process::EditResult result = process->SendEdit(id);
    if (result != Rq5Process::EditResult::kNotRead && result != Rq5Process::EditResult::kNotWritten)
        return true;
    // Releasing capture and showing the cursor ends any drag that caused this edit.
    if (capture != nullptr)
    {
        capture->SetCapture(false);
        CCCursor::Show();
    }
    // The message names just the one record that holds this parameter.
    const std::vector<u32> record = {RecordOfParameter(id)};
    CCSystem::ShowError((result == Rq5Process::EditResult::kNotRead
                             ? UnreadRecordsMessage(record, "the change was not sent.")
                             : UnwrittenRecordsMessage(record))
                            .c_str());
    return result == Rq5Process::EditResult::kNotWritten;
}

void CCEditor::SelectDevice(f32 value)
{
    // NaN and negative values index nothing, like values past the list.
    if (!(value >= 0.0f) || value >= static_cast<f32>(HidDeviceList.size()))
        return;
    // Truncation picks the entry: a value of 1.7 selects the device listed second.
    const size_t n = static_cast<size_t>(value);
    // The menu names the current connection at a new place when a device
    // listed before it went: that is no switch.
    if (n >= HidDeviceList.size() || HidDeviceList[n].RefersTo(process->device))
        return;
    // The assignment closes the current device and opens the chosen one.
    process->device = HidDeviceList[n];
    // The model drops what it knew of the old device before OnConnectionChanged acts on the new
    // one.
    process->ForgetDeviceIdentity();
    process->OnConnectionChanged();
}

// The target is stored even outside 0 to 5, but then the label keeps its old text, and Save and
// Load ignore that target.
void CCEditor::SetViewSelection(i32 value)
{
    if (page == nullptr)
        return;
    page->saveTarget = static_cast<u32>(value);
    if (value >= 0 && value <= 5 && page->saveLabel != nullptr)
        page->saveLabel->SetText(kSaveLabels[value]);
    page->AskForMissingMarker();
}

// Target 0 or 5 saves every setting; targets 1 to 4 save the config at index target minus 1, so
// target 3 saves config C at index 2. Any other target saves nothing.
void CCEditor::Save()
{
    if (process == nullptr || page == nullptr)
        return;
    const u32 target = page->saveTarget;
    if (target == 0 || target == 5)
        process->SaveAllSettingsFile();
    else if (target <= 4)
        process->SaveMidiConfigFile(target - 1);
}

// Target 5 loads the same way as target 0. Afterwards the content is disabled again while
// disconnected, because loaded values re-enable their controls.
void CCEditor::Load()
{
    if (process == nullptr || page == nullptr)
        return;
    const u32 target = page->saveTarget;
    if (target > 5)
        return;
    process->LoadSettingsFile(target == 5 ? 0 : target);
    KeepContentDisabledWhileDisconnected();
}

// Steps: confirm, make sure the name record is read, copy the name, erase, wait kErasePauseMs (200
// ms), write the name back, then forget and re-read every record.
void CCEditor::Erase()
{
    if (process == nullptr)
        return;
    if (!CCSystem::AskYesNo(kEraseQuestion))
        return;
    // The device gets back the name the model holds, so that must be its own.
    if (!process->ReadUnknownRecords({RECORD_DEVICE_NAME}, "the device was not erased."))
        return;
    // The copy is always PARAM_STRING_LENGTH bytes, the size of the buffer the name command is
    // built from.
    u8 name[PARAM_STRING_LENGTH] = {};
    if (PARAMETER_TABLE* table = process->GetParameterTable())
        if (const void* data = table->GetData(PARAM_DEVICE_NAME))
            std::memcpy(name, data, sizeof name);

    // Global commands use a zeroed index.
    u8 index[HID_INDEX_SIZE] = {};
    u8 data[HID_REPORT_SIZE] = {};
    process->device.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ERASE_ALL, index, data);
    {
        // The modal scope lasts only for the pause between the erase and the name write.
        CCModalScope modal;
        if (pause)
            pause(kErasePauseMs);
    }
    HidMakeNameData(name, data);
    process->device.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, index, data);
    // Every value the model held is the device's no longer.
    process->ForgetRecords();
    process->ReadAllFromDevice();
}

// Cancelling the chooser, or having no chooser, clears firmwarePath and does nothing more. The
// last byte is forced to a terminator before the path is copied. The updater timer starts only
// after the device accepted the update command.
void CCEditor::RequestFirmwareUpdate()
{
    if (process == nullptr)
        return;
    char path[RQ5_PATH_BUFFER_SIZE] = {};
    if (!chooseFileToOpen || !chooseFileToOpen(path, "*.qfu"))
    {
        firmwarePath.clear();
        return;
    }
    path[RQ5_PATH_BUFFER_SIZE - 1] = '\0';
    firmwarePath = path;
    u8 index[HID_INDEX_SIZE] = {};
    u8 data[HID_REPORT_SIZE] = {};
    if (!process->device.Transfer(HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_FIRMWARE_UPDATE, index, data))
        return;
    timerSet->StartOneShot(CCTIMER_FIRMWARE_UPDATE, kFirmwareDelayMs);
}

// An empty path, or one that cannot fit RQ5_PATH_BUFFER_SIZE with its terminator, fails without
// the problem message. Either way OnMessage then shows the general failure too.
bool CCEditor::RunFirmwareUpdater()
{
    if (updaterPath.empty() || updaterPath.size() >= RQ5_PATH_BUFFER_SIZE)
        return false;
    bool ran = false;
    {
        CCModalScope modal;
        // The updater runs inside a modal scope and is waited for.
        ran = RunFirmwareUpdaterProgram(updaterPath, firmwarePath);
    }
    if (ran)
        return true;
    CCSystem::ShowError(kUpdaterProblem);
    CCSystem::OpenURL(rq5settings::kUpdaterDownloadAddress);
    return false;
}

void CCEditor::PollDevice()
{
    const u32 now = CCNowMs();
    // Unsigned subtraction survives the millisecond counter wrapping: from lastDeviceCheck
    // 0xFFFFFF00 to now 0x2E9 is 0x3E9, which is 1001 and enough. Four polls of exactly 250 ms
    // make only 1000, so the check waits for a fifth.
    if (now - process->lastDeviceCheck >= kConnectionCheckMs)
    {
        process->lastDeviceCheck = now;
        CheckConnection();
        ReportDevicesThatCannotBeOpened();
    }

    PARAMETER_TABLE* table = process->GetParameterTable();
    if (process->connected && table != nullptr)
    {
        Rq5Process::ShownReads shown(*process);
        // These three records are read again on every poll while connected.
        for (const u32 parameter : {PARAM_GLOBAL_VOLUME, PARAM_LATENCY_TEST, PARAM_ACTIVE_CONFIG})
            process->ReadRecord(RecordOfParameter(parameter));
        u8 index[HID_INDEX_SIZE] = {};
        u8 data[HID_REPORT_SIZE] = {};
        auto read = [&](u32 type, u32 command) { return HidReadAnswer(process->device, type, command, index, data); };
        // The choice is read for the active config, using the byte just read back.
        index[0] = table->GetByte(PARAM_ACTIVE_CONFIG);
        if (read(HID_TYPE_CONFIG, HID_CFG_CHOICE))
            process->markedConfig = data[0];
        // The flags read is global, so the index goes back to 0.
        index[0] = 0;
        if (read(HID_TYPE_GLOBAL, HID_CMD_FLAGS))
            ShowStatus(HidDecodeFlagsAnswer(data).status);
        process->RetryUnknownRecord();
    }

    // These run whether or not a device is connected.
    process->ProcessPending();
    KeepContentDisabledWhileDisconnected();
    ShowMarker();
}

// A result of 2 changes nothing but the menu; the connected flag and OnConnectionChanged are left
// alone.
void CCEditor::CheckConnection()
{
    const int r = CHidDevice::RefreshDeviceList(process->device);
    if (r == 2)
    {
        process->RefreshDeviceMenu();
        return;
    }
    process->connected = r == 1 ? 1 : 0;
    process->RefreshDeviceMenu();
    process->OnConnectionChanged();
}

void CCEditor::ReportDevicesThatCannotBeOpened()
{
    for (const HidOpenFailure& failure : CHidDevice::TakeOpenFailures())
        CCSystem::ShowError(CannotOpenText(failure, *process, udevRulePath).c_str());
}

// Nothing is redrawn until the marked config changes. Tab k gets the marker image when k equals
// markedConfig and overlay 0 otherwise, so a value above 3 clears all four tabs.
void CCEditor::ShowMarker()
{
    if (page == nullptr || process->markedConfig == page->shownMarkedConfig)
        return;
    for (u32 k = 0; k < 4; ++k)
        if (page->configTabs[k] != nullptr)
            page->configTabs[k]->SetOverlayBitmap(k == process->markedConfig ? CBackPage::kMarkerImageId : 0);
    page->shownMarkedConfig = process->markedConfig;
}

// Each LED shows one bit of the status word, taken through kStatusBits.
void CCEditor::ShowStatus(u32 status)
{
    if (page == nullptr)
        return;
    for (u32 i = 0; i < 3; ++i)
        if (page->statusLeds[i] != nullptr)
            page->statusLeds[i]->SetValue(static_cast<i32>((status >> kStatusBits[i]) & 1u), true, true, false);
}

void CCEditor::KeepContentDisabledWhileDisconnected()
{
    // Pushed values re-enable their controls from their parameters.
    if (process != nullptr && !process->connected && page != nullptr && page->contentPanel != nullptr)
        page->contentPanel->EnableLeaves(false, 0);
}
