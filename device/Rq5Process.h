#pragma once

#include <array>
#include <vector>

#include "device/CHidDevice.h"
#include "device/HidProtocol.h"
#include "device/Rq5ProcessHost.h"
#include "device/Rq5Records.h"
#include "device/ZoneBlock.h"
#include "toolkit/core/CCTypes.h"
#include "toolkit/params/CVSProcess.h"

// The device's 440-parameter model and the state of the link to the current
// device.
class Rq5Process : public CVSProcess
{
public:
    Rq5Process();
    ~Rq5Process() override;

    void CreateParameters() override;
    void CreateBlockParameters(u32 config, u32 row);

    // The 16-byte record of zone row `row` of configuration `config`; the device and
    // the settings files exchange zone rows only in this form.
    void EncodeBlock(u32 config, u32 row, u8 out[ZONE_BLOCK_SIZE]);
    // Sets the row without notification; a note delay past the last step is corrected in block.
    // Scale bytes that no scale of the table means are kept as they were and
    // written back with the row until the user changes its scale.
    void DecodeBlock(u8 block[ZONE_BLOCK_SIZE], u32 config, u32 row);

    // Keeping the model and the current device in step; main thread only.
    // A write the device does not take leaves its record unknown, so that the
    // poll reads it back: false then.
    bool SendParameter(u32 id);
    // Reads everything, shows it, and tells the user which records could not
    // be read, once the page lock is free.
    void ReadAllFromDevice();
    void PushAllToDevice();
    void SendConfigBlocks(u32 config);
    void RefreshDeviceMenu();
    void OnConnectionChanged();
    // Back to the unknown versions and id of a device not yet read; done when a
    // new connection is taken up, so that nothing of the last device survives.
    void ForgetDeviceIdentity();

    // Whether the model holds the device's value of each record (Rq5Records.h):
    // read in full, or set by the user or a loaded file since. A new model, a
    // new connection and an erase know none.
    bool IsRecordKnown(u32 record) const;
    void SetRecordKnown(u32 record);
    void ForgetRecords();
    // One read of the record, with index bytes of its own; applied and known
    // only when the whole answer came. The values it changed are queued and
    // reach the page before the outermost ShownReads closes.
    bool ReadRecord(u32 record);
    // Reads again, at most once, the first unknown record that is due: a
    // record that keeps failing is tried less and less often.
    void RetryUnknownRecord();

    // Reads made while one of these is open reach the page when the
    // outermost closes: the queued values delivered, the page's rules applied
    // and the device menu given the name read. A step that reads several
    // records opens one, so that the page is refreshed once.
    class ShownReads
    {
    public:
        explicit ShownReads(Rq5Process& process) : process(process) { ++process.readDepth; }
        ~ShownReads()
        {
            if (--process.readDepth == 0)
                process.ShowReads();
        }
        ShownReads(const ShownReads&) = delete;
        ShownReads& operator=(const ShownReads&) = delete;

    private:
        Rq5Process& process;
    };
    // Reads again each of records that is not known, then shows what was read.
    // false, after telling the user why nothing can be done ("so ..."), when
    // one of them could not be read.
    bool ReadUnknownRecords(const std::vector<u32>& records, const std::string& consequence);

    enum class EditResult
    {
        kSent,
        kSentAfterReading, // the record's other values were read first: the controls need them
        kNotRead,          // nothing sent; the record's values are back as the model held them
        kNotWritten        // the device did not take it; the record is read back
    };
    // Sets the user's change of parameter id in the model, where it replaces
    // whatever the model kept of the device's bytes for it.
    void SetUserValue(u32 id, f32 value);
    // Writes the user's change of parameter id, already set in the model. A
    // record that carries other values too and is not known is read again
    // first, and the user's value put back over what was read. Changed values
    // are queued, not delivered.
    EditResult SendEdit(u32 id);

    // Settings files, through the host's choosers.
    void SaveMidiConfigFile(u32 config);
    void SaveAllSettingsFile();
    void LoadSettingsFile(u32 target);

    Rq5ProcessHost* host = nullptr;

    u8 connected = 0;
    CHidDevice device;
    u8 versionBytes[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    char uniqueId[32] = {};
    u8 markedConfig = 0;
    u32 lastDeviceCheck = 0;

private:
    // The connection state the page was last redrawn for; -1 before the first.
    i32 shownConnected = -1;

    struct HeldValue
    {
        f32 value = 0.0f;
        bool hasData = false;
        std::array<u8, PARAM_STRING_LENGTH> data{};
    };

    // What a step could not send: records that could not be read first, and
    // records the device did not take.
    struct Unsent
    {
        std::vector<u32> unread;
        std::vector<u32> unwritten;
    };

    bool ReadRecord(u32 record, u8 index[HID_INDEX_SIZE]);
    bool Write(u32 id, u8 index[HID_INDEX_SIZE]);
    void ForgetRecord(u32 record);
    bool ApplyRecordAnswer(u32 record, u8 index[HID_INDEX_SIZE]);
    void ReadAll();
    void ShowReads();
    void ShowNameInMenu();
    void ReportUnreadRecords();
    HeldValue Hold(u32 id) const;
    void Restore(u32 id, const HeldValue& value);
    void SendKnown(u32 id, u8 index[HID_INDEX_SIZE], Unsent& unsent);
    // The push's writes; what they could not send joins unsent.
    void PushAllToDevice(Unsent& unsent);
    void SendConfigBlocks(u32 config, Unsent& unsent);
    // One message for the step.
    void ReportUnsent(const Unsent& unsent);

    // The scale word of a zone row when its scale bytes name no scale of the
    // table, else 0; null for a row that does not exist.
    u16* KeptScaleWord(u32 config, u32 row);
    void ForgetKeptScaleWord(u32 id);

    std::array<bool, RECORD_COUNT> knownRecords{};
    std::array<u16, PARAM_CONFIG_COUNT * PARAM_ZONE_ROWS> keptScaleWords{};
    // What the model held of each parameter when its record was last forgotten:
    // a record that cannot be read again goes back to it.
    std::array<HeldValue, PARAM_COUNT> held{};

    u32 readDepth = 0;
    // Values changed behind the controls' backs since the page was last refreshed.
    bool pageBehind = false;
    bool nameBehind = false;

    struct RetryState
    {
        u32 due = 0;
        u32 wait = 0;
    };
    std::array<RetryState, RECORD_COUNT> retries{};

    template <class T>
    T* Create(u32 index, i32 min, i32 max, u8 kind, f32 value);
    void CreateSwitch(u32 index, i32 max);
    void CreateString(u32 index);
};
