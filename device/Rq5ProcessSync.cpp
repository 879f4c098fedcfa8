#include "device/Rq5Process.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/HidRequests.h"
#include "device/Rq5Parameters.h"
#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/services/CCCursor.h"

namespace
{
// How a per-configuration value travels: its integer, its device byte, or the
// curves' 6 - device byte.
enum class ConfigForm
{
    integer,
    byte,
    curve
};

struct ConfigValue
{
    u32 command;
    u32 base;
    ConfigForm form;
};

// In the order of the parameter groups, which is also the order of the full
// read and of the push; commands 4 and 5 are swapped against it.
constexpr ConfigValue kConfigValues[] = {
    {HID_CFG_INSTRUMENT, PARAM_INSTRUMENT, ConfigForm::integer},
    {HID_CFG_OPTION, PARAM_CONFIG_OPTION, ConfigForm::byte},
    {HID_CFG_CHOICE, PARAM_CONFIG_CHOICE, ConfigForm::byte},
    {HID_CFG_CC_ENABLE, PARAM_CC_ENABLE, ConfigForm::byte},
    {HID_CFG_PROGRAM_CHANGE, PARAM_PROGRAM_CHANGE, ConfigForm::byte},
    {HID_CFG_CC_NUMBER, PARAM_CC_NUMBER, ConfigForm::integer},
    {HID_CFG_VELOCITY_FILTER, PARAM_VELOCITY_FILTER, ConfigForm::byte},
    {HID_CFG_CURVE_A, PARAM_CURVE_A, ConfigForm::curve},
    {HID_CFG_CURVE_B, PARAM_CURVE_B, ConfigForm::curve},
};

constexpr u32 kFirstConfigId = PARAM_INSTRUMENT;
constexpr u32 kLastConfigId = PARAM_CURVE_B + PARAM_CONFIG_COUNT - 1;
constexpr u32 kLastZoneId = PARAM_ZONE_BASE + PARAM_CONFIG_COUNT * PARAM_CONFIG_ZONE_SPAN - 1;

struct HidWrite
{
    u32 type = 0;
    u32 command = 0;
    u8 data[HID_REPORT_SIZE] = {};
};

u8 IntegerOf(const PARAMETER_TABLE& table, u32 id)
{
    return HidIntegerByte(table.GetValue(id));
}

void MakeConfigData(const PARAMETER_TABLE& table, const ConfigValue& value, u32 config, u8 data[HID_REPORT_SIZE])
{
    const u32 id = value.base + config;
    switch (value.form)
    {
    case ConfigForm::integer:
        HidMakeByteData(IntegerOf(table, id), data);
        break;
    case ConfigForm::byte:
        HidMakeByteData(table.GetByte(id), data);
        break;
    case ConfigForm::curve:
        HidMakeCurveData(table.GetByte(id), data);
        break;
    }
}

void ApplyConfigAnswer(PARAMETER_TABLE& table, const ConfigValue& value, u32 config, const u8 data[HID_REPORT_SIZE])
{
    const u32 id = value.base + config;
    switch (value.form)
    {
    case ConfigForm::integer:
        table.SetValue(id, static_cast<f32>(data[0]));
        break;
    case ConfigForm::byte:
        table.SetFromByte(id, data[0]);
        break;
    case ConfigForm::curve:
        table.SetFromByte(id, HidCurveByteFromAnswer(data));
        break;
    }
}

// The write that carries parameter id, with the index bytes it needs set in
// index; false for the ids that write nothing.
bool MakeWrite(Rq5Process& process, u32 id, u8 index[HID_INDEX_SIZE], HidWrite& write)
{
    const PARAMETER_TABLE& table = *process.table;
    write.type = HID_TYPE_GLOBAL;
    if (id >= kFirstConfigId && id <= kLastConfigId)
    {
        const ConfigValue& value = kConfigValues[(id - kFirstConfigId) / PARAM_CONFIG_COUNT];
        const u32 config = (id - kFirstConfigId) % PARAM_CONFIG_COUNT;
        index[0] = static_cast<u8>(config);
        write.type = HID_TYPE_CONFIG;
        write.command = value.command;
        MakeConfigData(table, value, config, write.data);
        return true;
    }
    if (id >= PARAM_ZONE_BASE && id <= kLastZoneId)
    {
        const u32 config = (id - PARAM_ZONE_BASE) / PARAM_CONFIG_ZONE_SPAN;
        const u32 row = (id - PARAM_ZONE_BASE) / PARAM_ZONE_SIZE % PARAM_ZONE_ROWS;
        index[0] = static_cast<u8>(config);
        index[1] = static_cast<u8>(row);
        write.type = HID_TYPE_ZONE;
        write.command = HID_ZONE_BLOCK;
        process.EncodeBlock(config, row, write.data);
        return true;
    }
    switch (id)
    {
    case PARAM_ACTIVE_CONFIG:
        write.command = HID_CMD_ACTIVE_CONFIG;
        HidMakeByteData(table.GetByte(id), write.data);
        return true;
    case PARAM_DEVICE_NAME:
        write.command = HID_CMD_DEVICE_NAME;
        HidMakeNameData(table.GetData(id), write.data);
        return true;
    case PARAM_GLOBAL_VOLUME:
        write.command = HID_CMD_GLOBAL_VOLUME;
        HidMakeByteData(static_cast<u8>(table.GetInt(id)), write.data);
        return true;
    case PARAM_GLOBAL_OPTION_0:
    case PARAM_GLOBAL_OPTION_1:
    case PARAM_GLOBAL_OPTION_2:
        write.command = HID_CMD_FLAGS;
        HidMakeFlagsData(table.GetValue(PARAM_GLOBAL_OPTION_0), table.GetValue(PARAM_GLOBAL_OPTION_1),
                         table.GetValue(PARAM_GLOBAL_OPTION_2), write.data);
        return true;
    case PARAM_HOLD_CHANNEL:
    case PARAM_HOLD_CC:
    case PARAM_HOLD_ENABLE:
        write.command = HID_CMD_HOLD_PEDAL;
        HidMakePedalData(table.GetValue(PARAM_HOLD_CHANNEL), table.GetValue(PARAM_HOLD_CC),
                         table.GetValue(PARAM_HOLD_ENABLE), write.data);
        return true;
    case PARAM_SUS_CHANNEL:
    case PARAM_SUS_CC:
    case PARAM_SUS_ENABLE:
        write.command = HID_CMD_SUS_PEDAL;
        HidMakePedalData(table.GetValue(PARAM_SUS_CHANNEL), table.GetValue(PARAM_SUS_CC),
                         table.GetValue(PARAM_SUS_ENABLE), write.data);
        return true;
    case PARAM_CONTROLLER_MESSAGE:
        write.command = HID_CMD_CONTROLLER_MESSAGE;
        HidMakeByteData(IntegerOf(table, id), write.data);
        return true;
    case PARAM_LATENCY_TEST:
        write.command = HID_CMD_LATENCY_TEST;
        HidMakeByteData(table.GetByte(id), write.data);
        return true;
    default:
        return false;
    }
}

void WriteParameter(Rq5Process& process, u32 id, u8 index[HID_INDEX_SIZE])
{
    HidWrite write;
    if (MakeWrite(process, id, index, write))
        process.device.Transfer(HID_DIR_WRITE, write.type, write.command, index, write.data);
}

// Every read starts from a cleared buffer, so that a short answer cannot carry
// bytes of an earlier one.
bool Read(CHidDevice& device, u32 type, u32 command, const u8 index[HID_INDEX_SIZE], u8 data[HID_REPORT_SIZE])
{
    std::memset(data, 0, HID_REPORT_SIZE);
    return device.Transfer(HID_DIR_READ, type, command, index, data);
}

bool HasPage(Rq5ProcessHost* host)
{
    return host != nullptr && host->HasPage();
}

// A device of the device menu: its name and its place in the device list.
struct MenuEntry
{
    std::string name;
    u32 index;
};

bool ListsTheSame(const CCMenuSelectorEx& menu, const std::vector<MenuEntry>& entries)
{
    return std::equal(menu.items.begin(), menu.items.end(), entries.begin(), entries.end(),
                      [](const CCMenuItem& item, const MenuEntry& entry) {
                          return item.submenu == nullptr && item.label == entry.name && item.shortLabel.empty() &&
                                 item.value == entry.index;
                      });
}

CCPageManager* PageManagerOf(Rq5ProcessHost& host)
{
    if (CCPanel* panel = host.ContentPanel())
        return panel->GetManager();
    if (CCMenuSelectorEx* menu = host.DeviceMenu())
        return menu->GetManager();
    return nullptr;
}

// A control that a disconnect disables in the middle of a drag never sees its
// release: let go of it here, and bring back the cursor the drag hid.
void ReleaseDrag(CCPageManager& manager)
{
    if (manager.capture != nullptr)
        manager.capture->SetCapture(false);
    CCCursor::Show();
}
}

void Rq5Process::SendParameter(u32 id)
{
    u8 index[HID_INDEX_SIZE] = {};
    WriteParameter(*this, id, index);
}

void Rq5Process::ReadAllFromDevice()
{
    CCUpdateBracket bracket(editor);

    if (connected)
    {
        u8 index[HID_INDEX_SIZE] = {};
        u8 data[HID_REPORT_SIZE];
        PARAMETER_TABLE& values = *table;

        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_VERSION, index, data))
            std::memcpy(versionBytes, data, sizeof versionBytes);
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID, index, data))
            HidFormatUniqueId(data, uniqueId);
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST, index, data))
            values.SetFromByte(PARAM_LATENCY_TEST, data[0]);
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG, index, data))
            values.SetFromByte(PARAM_ACTIVE_CONFIG, data[0]);
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, index, data))
            values.SetData(PARAM_DEVICE_NAME, data);
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME, index, data))
            values.SetFromByte(PARAM_GLOBAL_VOLUME, data[0]);

        for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        {
            index[0] = static_cast<u8>(k);
            for (const ConfigValue& value : kConfigValues)
            {
                if (Read(device, HID_TYPE_CONFIG, value.command, index, data))
                    ApplyConfigAnswer(values, value, k, data);
            }
        }

        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_HOLD_PEDAL, index, data))
        {
            const HidPedalAnswer pedal = HidDecodePedalAnswer(data);
            values.SetValue(PARAM_HOLD_CHANNEL, pedal.channel);
            values.SetValue(PARAM_HOLD_CC, pedal.controller);
            values.SetValue(PARAM_HOLD_ENABLE, pedal.enable);
        }
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_SUS_PEDAL, index, data))
        {
            const HidPedalAnswer pedal = HidDecodePedalAnswer(data);
            values.SetValue(PARAM_SUS_CHANNEL, pedal.channel);
            values.SetValue(PARAM_SUS_CC, pedal.controller);
            values.SetValue(PARAM_SUS_ENABLE, pedal.enable);
        }
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE, index, data))
            values.SetValue(PARAM_CONTROLLER_MESSAGE, data[0]);
        if (Read(device, HID_TYPE_GLOBAL, HID_CMD_FLAGS, index, data))
        {
            const HidFlagsAnswer flags = HidDecodeFlagsAnswer(data);
            values.SetValue(PARAM_GLOBAL_OPTION_0, flags.option0);
            values.SetValue(PARAM_GLOBAL_OPTION_1, flags.option1);
            values.SetValue(PARAM_GLOBAL_OPTION_2, flags.option2);
        }

        for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        {
            index[0] = static_cast<u8>(k);
            for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
            {
                index[1] = static_cast<u8>(r);
                if (Read(device, HID_TYPE_ZONE, HID_ZONE_BLOCK, index, data))
                    DecodeBlock(data, k, r);
            }
        }

        NotifyParameterChanged(PARAM_REFRESH_ALL);
        ProcessPending();
    }

    if (HasPage(host))
        host->UpdateFromProcess(*this);
}

void Rq5Process::PushAllToDevice()
{
    u8 index[HID_INDEX_SIZE] = {};
    WriteParameter(*this, PARAM_ACTIVE_CONFIG, index);
    WriteParameter(*this, PARAM_DEVICE_NAME, index);
    WriteParameter(*this, PARAM_GLOBAL_VOLUME, index);
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
    {
        for (const ConfigValue& value : kConfigValues)
            WriteParameter(*this, value.base + k, index);
    }
    WriteParameter(*this, PARAM_HOLD_CHANNEL, index);
    WriteParameter(*this, PARAM_SUS_CHANNEL, index);
    WriteParameter(*this, PARAM_CONTROLLER_MESSAGE, index);
    WriteParameter(*this, PARAM_GLOBAL_OPTION_0, index);
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        SendConfigBlocks(k);
    RefreshDeviceMenu();
}

void Rq5Process::SendConfigBlocks(u32 config)
{
    u8 index[HID_INDEX_SIZE] = {};
    for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
        WriteParameter(*this, ZoneParameterIndex(config, r, 0), index);
}

void Rq5Process::RefreshDeviceMenu()
{
    CCMenuSelectorEx* menu = HasPage(host) ? host->DeviceMenu() : nullptr;

    u32 selected = 0;
    bool currentNamed = false;
    std::optional<u32> currentEntry;
    std::vector<MenuEntry> entries;
    u8 index[HID_INDEX_SIZE] = {};
    char name[HID_REPORT_SIZE + 1] = {};
    for (u32 i = 0; i < HidDeviceList.size(); ++i)
    {
        CHidDevice& entry = HidDeviceList[i];
        // By connection: two units may carry the same serial.
        const bool current = entry.RefersTo(device);
        if (current)
            currentEntry = i;
        if (!Read(entry, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, index, reinterpret_cast<u8*>(name)))
            continue;
        entries.push_back({name, i});
        if (current)
        {
            selected = i;
            currentNamed = true;
        }
    }

    if (menu == nullptr)
        return;
    // This runs every second: a menu that lists the same devices is neither
    // rebuilt nor redrawn.
    const bool rebuilt = !ListsTheSame(*menu, entries);
    if (rebuilt)
    {
        menu->Clear();
        for (const MenuEntry& entry : entries)
            menu->AddItem(entry.name.c_str(), entry.index, CCMENU_ITEM, nullptr);
    }
    if (currentEntry && !currentNamed)
    {
        // The current device stays current although its name could not be
        // read: the menu points at it without an item and reports no choice.
        table->SetValue(PARAM_DEVICE_SELECT, static_cast<f32>(*currentEntry));
        menu->SetValue(static_cast<i32>(*currentEntry), false, true, false);
    }
    else
    {
        menu->SetValue(static_cast<i32>(selected), true, true, false);
    }
    if (rebuilt)
        menu->Invalidate(false);
}

void Rq5Process::OnConnectionChanged()
{
    std::unique_lock<CCMutex> pageLock;
    if (editor != nullptr)
        pageLock = std::unique_lock<CCMutex>(editor->mutex);
    CCUpdateBracket bracket(editor);
    if (editor != nullptr && !connected)
        ReleaseDrag(*editor);

    if (HasPage(host))
    {
        if (!connected)
        {
            for (u32 i = 0; i < Rq5ProcessHost::kInformationTextCount; ++i)
            {
                CCStaticTextCtrl* text = host->InformationTextCtrl(static_cast<Rq5ProcessHost::InformationText>(i));
                if (text != nullptr && !text->text.empty())
                    text->SetText("");
            }
        }
        CCPageManager* pageManager = PageManagerOf(*host);
        if (pageManager != nullptr)
            CCCursor::Show();
        if (CCPanel* content = host->ContentPanel())
        {
            CCUpdateBracket contentBracket(pageManager);
            content->EnableLeaves(connected != 0, 0);
        }
    }

    if (connected)
    {
        ForgetDeviceIdentity();
        ReadAllFromDevice();
    }

    // Without a device, the connection check comes here every second: the whole
    // page is redrawn only when the connection changed.
    const bool redraw = connected != 0 || shownConnected != connected;
    shownConnected = connected;
    if (editor != nullptr && redraw)
        editor->Invalidate(false);
}

void Rq5Process::ForgetDeviceIdentity()
{
    std::memset(versionBytes, 0xFF, sizeof versionBytes);
    std::memset(uniqueId, 0, sizeof uniqueId);
}
