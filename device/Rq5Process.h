#pragma once

#include "device/CHidDevice.h"
#include "device/Rq5ProcessHost.h"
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
    void DecodeBlock(u8 block[ZONE_BLOCK_SIZE], u32 config, u32 row);

    // Keeping the model and the current device in step; main thread only.
    void SendParameter(u32 id);
    void ReadAllFromDevice();
    void PushAllToDevice();
    void SendConfigBlocks(u32 config);
    void RefreshDeviceMenu();
    void OnConnectionChanged();
    // Back to the unknown versions and id of a device not yet read; done when a
    // new connection is taken up, so that nothing of the last device survives.
    void ForgetDeviceIdentity();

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

    template <class T>
    T* Create(u32 index, i32 min, i32 max, u8 kind, f32 value);
    void CreateSwitch(u32 index, i32 max);
    void CreateString(u32 index);
};
