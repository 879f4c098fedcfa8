/*
 * Keeps a PARAMETER_TABLE and a HID device in step, one record at a time: a record is the group of
 * parameter ids that one device command reads or writes together. MakeWrite turns an id into the
 * write that carries its whole record, and ApplyRecordAnswer reads a record into the table;
 * ReadRecord wraps that read to mark the record known and flag the ids it changed. The
 * knownRecords flags are cleared at each connection and after a failed write, and an unknown group
 * is read before any of its values is sent. Unknown records are retried with a growing wait, and
 * failed reads or writes end in one alert that lists them. The device menu lists the connected
 * devices by the names they report.
 */
#include "device/Rq5Process.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/HidReadAnswer.h"
#include "device/HidRequests.h"
#include "device/Rq5Parameters.h"
#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/services/CCSystem.h"
#include "toolkit/time/CCClock.h"

namespace
{
// How a per-configuration value travels: its integer, its device byte, or the
// curves' 6 - device byte.
enum class ConfigForm
{
    // Taken from the table through HidIntegerByte and stored back from data[0] as a plain number.
    integer,
    byte,
    curve
};

// One per-configuration value: the command that carries it and the first of its ids, so the id of
// configuration k is base + k.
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

// The config ids form one block laid out value by value, PARAM_CONFIG_COUNT consecutive ids per
// value, ending with curve B's last configuration.
constexpr u32 kFirstConfigId = PARAM_INSTRUMENT;
constexpr u32 kLastConfigId = PARAM_CURVE_B + PARAM_CONFIG_COUNT - 1;
// Each configuration owns PARAM_CONFIG_ZONE_SPAN zone ids after PARAM_ZONE_BASE.
constexpr u32 kLastZoneId = PARAM_ZONE_BASE + PARAM_CONFIG_COUNT * PARAM_CONFIG_ZONE_SPAN - 1;

// One device write as MakeWrite fills it: the type, the command and a report-sized payload that
// starts zeroed.
struct HidWrite
{
    u32 type = 0;
    u32 command = 0;
    u8 data[HID_REPORT_SIZE] = {};
};

// For values that travel as their integer rather than their device byte.
u8 IntegerOf(const PARAMETER_TABLE& table, u32 id)
{
    return HidIntegerByte(table.GetValue(id));
}

// Fills data for one configuration of one value in the form that value travels, reading the id
// base + config.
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

// The inverse of MakeConfigData: data[0] is stored as the integer itself, as a device byte, or
// through HidCurveByteFromAnswer for curves.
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
    // Config ids run value by value, so the quotient picks the kConfigValues entry and the
    // remainder the configuration; if PARAM_CONFIG_COUNT were 4, offset 9 would be entry 2, the
    // choice, of configuration 1.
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
    // Every id of a zone row maps to the same write. The whole row goes as one block built by
    // EncodeBlock, so editing one field also sends its neighbours. The row is the offset counted
    // in PARAM_ZONE_SIZE steps and wrapped by PARAM_ZONE_ROWS.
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
    // The three options share one flags write, so any of them sends all three current values.
    case PARAM_GLOBAL_OPTION_0:
    case PARAM_GLOBAL_OPTION_1:
    case PARAM_GLOBAL_OPTION_2:
        write.command = HID_CMD_FLAGS;
        HidMakeFlagsData(table.GetValue(PARAM_GLOBAL_OPTION_0), table.GetValue(PARAM_GLOBAL_OPTION_1),
                         table.GetValue(PARAM_GLOBAL_OPTION_2), write.data);
        return true;
    // As with the flags, any of the three pedal ids sends the whole pedal from the table.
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
    // Any other id has no device command; callers read false as nothing to send, not as a failure.
    default:
        return false;
    }
}

// False when the device did not take the write; true also for the ids that write nothing.
bool WriteParameter(Rq5Process& process, u32 id, u8 index[HID_INDEX_SIZE])
{
    // Only Transfer's result counts as a failure. An id that MakeWrite rejects counts as sent, so
    // Write forgets no record for it.
    HidWrite write;
    if (!MakeWrite(process, id, index, write))
        return true;
    return process.device.Transfer(HID_DIR_WRITE, write.type, write.command, index, write.data);
}


// A name read for the menu: a short answer names the device by what it delivered.
bool ReadName(CHidDevice& device, const u8 index[HID_INDEX_SIZE], u8 name[HID_REPORT_SIZE])
{
    // Zeroing first leaves the rest of name as zeros after a short answer, which ends the string
    // where the answer ended.
    std::memset(name, 0, HID_REPORT_SIZE);
    return device.Transfer(HID_DIR_READ, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, index, name);
}

bool HasPage(Rq5ProcessHost* host)
{
    // A null host counts as having no page.
    return host != nullptr && host->HasPage();
}

// A device of the device menu: its name and its place in the device list.
struct MenuEntry
{
    std::string name;
    u32 index;
};

// Equal only when both lists have the same length and every item is a plain entry, with no submenu
// and no short label, whose label and value match the entry at the same place.
bool ListsTheSame(const CCMenuSelectorEx& menu, const std::vector<MenuEntry>& entries)
{
    return std::equal(menu.items.begin(), menu.items.end(), entries.begin(), entries.end(),
                      [](const CCMenuItem& item, const MenuEntry& entry) {
                          return item.submenu == nullptr && item.label == entry.name && item.shortLabel.empty() &&
                                 item.value == entry.index;
                      });
}

// The content panel's manager comes first; the device menu's manager is used when the host has no
// panel.
CCPageManager* PageManagerOf(Rq5ProcessHost& host)
{
    if (CCPanel* panel = host.ContentPanel())
        return panel->GetManager();
    if (CCMenuSelectorEx* menu = host.DeviceMenu())
        return menu->GetManager();
    return nullptr;
}

// The records the editor's poll reads at every tick anyway.
bool IsPolled(u32 record)
{
    // RetryUnknownRecord skips these records, so a failed one is left to the poll and not read
    // twice.
    return record == RECORD_GLOBAL_VOLUME || record == RECORD_LATENCY_TEST || record == RECORD_ACTIVE_CONFIG;
}

// A record that failed is tried again at the next poll, then less and less
// often: a device that never answers it costs one read every few seconds.
constexpr u32 kFirstRetryMs = 250;
// From 250 ms the wait doubles after each failed retry: 500, 1000 and 2000 ms, then 4000 ms for
// every later try.
constexpr u32 kLongestRetryMs = 4000;

// Finishes the sentence that UnreadRecordsMessage begins after "could not be read from the device,
// so".
constexpr const char* kUnreadAtConnection =
    "the page may show values the device does not hold. The editor tries again while the device stays connected.";

// The device's place in HidDeviceList, matched by connection through RefersTo; nullopt when the
// device is not listed.
std::optional<u32> CurrentEntry(const CHidDevice& device)
{
    for (u32 i = 0; i < HidDeviceList.size(); ++i)
        if (HidDeviceList[i].RefersTo(device))
            return i;
    return std::nullopt;
}

// Lists the entries and selects the current device. A selection that moves
// reaches the editor as a choice of the user.
void ShowDeviceMenu(CCMenuSelectorEx& menu, PARAMETER_TABLE* table, const std::vector<MenuEntry>& entries,
                    std::optional<u32> currentEntry, bool currentNamed, u32 selected)
{
    // This runs every second: a menu that lists the same devices is neither
    // rebuilt nor redrawn.
    const bool rebuilt = !ListsTheSame(menu, entries);
    if (rebuilt)
    {
        menu.Clear();
        for (const MenuEntry& entry : entries)
            menu.AddItem(entry.name.c_str(), entry.index, CCMENU_ITEM, nullptr);
    }
    if (currentEntry && !currentNamed)
    {
        // The current device stays current although its name could not be
        // read: the menu points at it without an item and reports no choice.
        if (table != nullptr)
            table->SetValue(PARAM_DEVICE_SELECT, static_cast<f32>(*currentEntry));
        menu.SetValue(static_cast<i32>(*currentEntry), false, true, false);
    }
    else
    {
        // selected is the current device's place when it was named, and otherwise the caller's
        // default.
        menu.SetValue(static_cast<i32>(selected), true, true, false);
    }
    if (rebuilt)
        menu.Invalidate(false);
}

}

// Uses a zeroed index; MakeWrite sets the bytes that config and zone writes need.
bool Rq5Process::SendParameter(u32 id)
{
    u8 index[HID_INDEX_SIZE] = {};
    return Write(id, index);
}

// A failed write while connected marks the record unknown again, holds the table's current values
// and schedules a retry, so the page later shows what the device holds.
bool Rq5Process::Write(u32 id, u8 index[HID_INDEX_SIZE])
{
    if (WriteParameter(*this, id, index))
        return true;
    // Without a device nothing could be written; the next connection reads everything anyway.
    if (connected)
        ForgetRecord(RecordOfParameter(id));
    return false;
}

// Records at or past RECORD_COUNT read as unknown and are never set.
bool Rq5Process::IsRecordKnown(u32 record) const { return record < RECORD_COUNT && knownRecords[record]; }

void Rq5Process::SetRecordKnown(u32 record)
{
    if (record < RECORD_COUNT)
        knownRecords[record] = true;
}

void Rq5Process::ForgetRecords()
{
    for (u32 record = 0; record < RECORD_COUNT; ++record)
        ForgetRecord(record);
}

// Besides clearing the flag, this schedules the first retry 250 ms away and snapshots each of the
// record's values into held. SendEdit restores those snapshots when a read made for an edit fails,
// so the page falls back to what it showed when the record was forgotten.
void Rq5Process::ForgetRecord(u32 record)
{
    if (record >= RECORD_COUNT)
        return;
    knownRecords[record] = false;
    retries[record] = RetryState{CCNowMs() + kFirstRetryMs, kFirstRetryMs};
    for (u32 id : RecordParameters(record))
        held[id] = Hold(id);
}

// A snapshot of one id: its value, plus a copy of its data block when it has one. It stays an
// empty HeldValue when there is no table or no such id.
Rq5Process::HeldValue Rq5Process::Hold(u32 id) const
{
    HeldValue value;
    if (table == nullptr || table->Get(id) == nullptr)
        return value;
    value.value = table->GetValue(id);
    if (const void* data = table->GetData(id))
    {
        value.hasData = true;
        std::memcpy(value.data.data(), data, value.data.size());
    }
    return value;
}

// Held data takes precedence over the plain value; with no table or no such id nothing changes.
void Rq5Process::Restore(u32 id, const HeldValue& value)
{
    if (table == nullptr || table->Get(id) == nullptr)
        return;
    if (value.hasData)
        table->SetData(id, value.data.data());
    else
        table->SetValue(id, value.value);
}

bool Rq5Process::ReadRecord(u32 record)
{
    u8 index[HID_INDEX_SIZE] = {};
    return ReadRecord(record, index);
}

// The index belongs to the caller so ReadAll can share one buffer; ApplyRecordAnswer sets its
// bytes for config and zone records. After a failed read nothing is marked known and nothing is
// notified.
bool Rq5Process::ReadRecord(u32 record, u8 index[HID_INDEX_SIZE])
{
    if (table == nullptr || record >= RECORD_COUNT)
        return false;
    ShownReads shown(*this);
    const std::vector<u32> ids = RecordParameters(record);
    std::vector<HeldValue> before;
    for (u32 id : ids)
        before.push_back(Hold(id));
    if (!ApplyRecordAnswer(record, index))
        return false;
    knownRecords[record] = true;
    // Only ids whose value or data differ from the snapshot are notified. They set pageBehind for
    // ShowReads, and nameBehind when the device name changed.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const HeldValue after = Hold(ids[i]);
        if (after.value == before[i].value && after.data == before[i].data)
            continue;
        NotifyParameterChanged(ids[i]);
        pageBehind = true;
        nameBehind = nameBehind || ids[i] == PARAM_DEVICE_NAME;
    }
    return true;
}

// Records are numbered globals first, then config records from RECORD_CONFIG_BASE, then zone
// records from RECORD_ZONE_BASE. Each branch reads before it touches the table, so a failed read
// leaves the table as it was.
bool Rq5Process::ApplyRecordAnswer(u32 record, u8 index[HID_INDEX_SIZE])
{
    PARAMETER_TABLE& values = *table;
    u8 data[HID_REPORT_SIZE];
    auto read = [&](u32 type, u32 command) { return HidReadAnswer(device, type, command, index, data); };

    if (record >= RECORD_ZONE_BASE)
    {
        // Zone records run configuration by configuration, PARAM_ZONE_ROWS rows each; if there
        // were 4 rows, offset 5 would be configuration 1, row 1.
        const u32 k = (record - RECORD_ZONE_BASE) / PARAM_ZONE_ROWS;
        const u32 r = (record - RECORD_ZONE_BASE) % PARAM_ZONE_ROWS;
        index[0] = static_cast<u8>(k);
        index[1] = static_cast<u8>(r);
        if (!read(HID_TYPE_ZONE, HID_ZONE_BLOCK))
            return false;
        DecodeBlock(data, k, r);
    }
    else if (record >= RECORD_CONFIG_BASE)
    {
        // Config records run configuration by configuration, the transpose of the ids'
        // value-by-value order; with RECORD_CONFIG_VALUES at 9, offset 10 would be
        // kConfigValues[1] of configuration 1.
        const u32 k = (record - RECORD_CONFIG_BASE) / RECORD_CONFIG_VALUES;
        const ConfigValue& value = kConfigValues[(record - RECORD_CONFIG_BASE) % RECORD_CONFIG_VALUES];
        index[0] = static_cast<u8>(k);
        if (!read(HID_TYPE_CONFIG, value.command))
            return false;
        ApplyConfigAnswer(values, value, k, data);
    }
    else
    {
        switch (record)
        {
        case RECORD_LATENCY_TEST:
            if (!read(HID_TYPE_GLOBAL, HID_CMD_LATENCY_TEST))
                return false;
            values.SetFromByte(PARAM_LATENCY_TEST, data[0]);
            break;
        case RECORD_ACTIVE_CONFIG:
            if (!read(HID_TYPE_GLOBAL, HID_CMD_ACTIVE_CONFIG))
                return false;
            values.SetFromByte(PARAM_ACTIVE_CONFIG, data[0]);
            break;
        case RECORD_DEVICE_NAME:
            if (!read(HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME))
                return false;
            values.SetData(PARAM_DEVICE_NAME, data);
            break;
        case RECORD_GLOBAL_VOLUME:
            if (!read(HID_TYPE_GLOBAL, HID_CMD_GLOBAL_VOLUME))
                return false;
            values.SetFromByte(PARAM_GLOBAL_VOLUME, data[0]);
            break;
        case RECORD_HOLD_PEDAL:
        case RECORD_SUS_PEDAL:
        {
            // Both pedals share one decoder; hold picks the command and the three ids.
            const bool hold = record == RECORD_HOLD_PEDAL;
            if (!read(HID_TYPE_GLOBAL, hold ? HID_CMD_HOLD_PEDAL : HID_CMD_SUS_PEDAL))
                return false;
            const HidPedalAnswer pedal = HidDecodePedalAnswer(data);
            values.SetValue(hold ? PARAM_HOLD_CHANNEL : PARAM_SUS_CHANNEL, pedal.channel);
            values.SetValue(hold ? PARAM_HOLD_CC : PARAM_SUS_CC, pedal.controller);
            values.SetValue(hold ? PARAM_HOLD_ENABLE : PARAM_SUS_ENABLE, pedal.enable);
            break;
        }
        case RECORD_CONTROLLER_MESSAGE:
            if (!read(HID_TYPE_GLOBAL, HID_CMD_CONTROLLER_MESSAGE))
                return false;
            values.SetValue(PARAM_CONTROLLER_MESSAGE, data[0]);
            break;
        case RECORD_FLAGS:
        {
            if (!read(HID_TYPE_GLOBAL, HID_CMD_FLAGS))
                return false;
            const HidFlagsAnswer flags = HidDecodeFlagsAnswer(data);
            values.SetValue(PARAM_GLOBAL_OPTION_0, flags.option0);
            values.SetValue(PARAM_GLOBAL_OPTION_1, flags.option1);
            values.SetValue(PARAM_GLOBAL_OPTION_2, flags.option2);
            break;
        }
        default:
            // Any other record below RECORD_CONFIG_BASE fails like an unread one.
            return false;
        }
    }
    return true;
}

// Makes at most one read per call. The first record in order that is unknown, not polled and due
// is read, and the scan stops whether or not the read succeeds. Success marks the record known
// through ReadRecord; failure doubles its wait, capped at 4000 ms.
void Rq5Process::RetryUnknownRecord()
{
    if (!connected || table == nullptr)
        return;
    const u32 now = CCNowMs();
    for (u32 record = 0; record < RECORD_COUNT; ++record)
    {
        RetryState& retry = retries[record];
        // The unsigned difference keeps working across the clock's wrap.
        if (knownRecords[record] || IsPolled(record) || static_cast<i32>(now - retry.due) < 0)
            continue;
        if (!ReadRecord(record))
        {
            retry.wait = std::min(retry.wait * 2, kLongestRetryMs);
            retry.due = now + retry.wait;
        }
        return;
    }
}

// Shows on the page, once per batch, what the reads since the last call changed. pageBehind is
// cleared before the work, so a flag set during it stays for the next call.
void Rq5Process::ShowReads()
{
    if (!pageBehind)
        return;
    pageBehind = false;
    CCUpdateBracket bracket(editor);
    ProcessPending();
    if (HasPage(host))
        host->UpdateFromProcess(*this);
    if (nameBehind)
    {
        nameBehind = false;
        ShowNameInMenu();
    }
}

// The current device's item carries the name just read; a device whose name
// the menu could not read gets its item now, without reading the others again.
void Rq5Process::ShowNameInMenu()
{
    CCMenuSelectorEx* menu = HasPage(host) ? host->DeviceMenu() : nullptr;
    const std::optional<u32> current = CurrentEntry(device);
    const void* data = table != nullptr ? table->GetData(PARAM_DEVICE_NAME) : nullptr;
    if (menu == nullptr || !current || data == nullptr)
        return;
    // One byte longer than the copied name and zeroed, so the name is terminated even when it
    // fills PARAM_STRING_LENGTH bytes.
    char name[PARAM_STRING_LENGTH + 1] = {};
    std::memcpy(name, data, PARAM_STRING_LENGTH);
    // The other items keep their labels without being read again. The current item is dropped and
    // put back with the new name before the first entry with a larger place, which keeps the list
    // in device-list order if it was in that order.
    std::vector<MenuEntry> entries;
    for (const CCMenuItem& item : menu->items)
        if (item.value != *current)
            entries.push_back({item.label, item.value});
    const auto place = std::find_if(entries.begin(), entries.end(),
                                    [&](const MenuEntry& entry) { return entry.index > *current; });
    entries.insert(place, MenuEntry{name, *current});
    // currentNamed is true, so the menu selects the current entry by the usual path.
    ShowDeviceMenu(*menu, table, entries, current, true, *current);
}

// One alert for every record still unknown, after a connection or a full read; nothing when
// disconnected or when every read succeeded.
void Rq5Process::ReportUnreadRecords()
{
    if (!connected)
        return;
    std::vector<u32> unread;
    for (u32 record = 0; record < RECORD_COUNT; ++record)
        if (!knownRecords[record])
            unread.push_back(record);
    if (unread.empty())
        return;
    const std::string text = UnreadRecordsMessage(unread, kUnreadAtConnection);
    // A connection or an erase may come inside a dispatch, which holds the page
    // lock: the fades go on while the alert is open once it is let go.
    const auto show = [text] { CCSystem::ShowError(text.c_str()); };
    // The lambda holds its own copy of text, so a deferred alert outlives this call.
    if (editor != nullptr)
        editor->AfterDispatch(show);
    else
        show();
}

// Reads only the listed records that are still unknown and returns true when none is left. The
// rest become one alert ending with consequence. The inner scope closes the ShownReads before the
// alert opens.
bool Rq5Process::ReadUnknownRecords(const std::vector<u32>& records, const std::string& consequence)
{
    std::vector<u32> unread;
    {
        ShownReads shown(*this);
        for (u32 record : records)
            if (!IsRecordKnown(record) && !ReadRecord(record))
                unread.push_back(record);
    }
    if (unread.empty())
        return true;
    CCSystem::ShowError(UnreadRecordsMessage(unread, consequence).c_str());
    return false;
}

// A record the model knows, or one whose only value is this id, is marked known and sent as it is.
// For a group that is still unknown, the other members are read first so the write does not carry
// values the model never got from the device. The edit is held, the record read, the edit put back
// on top, and every member notified.
Rq5Process::EditResult Rq5Process::SendEdit(u32 id)
{
    const u32 record = RecordOfParameter(id);
    EditResult result = EditResult::kSent;
    ShownReads shown(*this);
    if (record != RECORD_NONE && !knownRecords[record])
    {
        const std::vector<u32> ids = RecordParameters(record);
        // A value that travels alone is wholly the user's; a group is not.
        if (ids.size() > 1)
        {
            const HeldValue edited = Hold(id);
            // If the read fails nothing is sent: every member, the edit included, goes back to
            // what held kept when the record was forgotten.
            if (!ReadRecord(record))
            {
                for (u32 other : ids)
                {
                    Restore(other, held[other]);
                    NotifyParameterChanged(other);
                }
                pageBehind = true;
                return EditResult::kNotRead;
            }
            Restore(id, edited);
            // The read gave back the device's scale bytes, which the user's scale replaces.
            ForgetKeptScaleWord(id);
            for (u32 other : ids)
                NotifyParameterChanged(other);
            pageBehind = true;
            result = EditResult::kSentAfterReading;
        }
        // The record is marked known before sending; if the write fails, Write forgets it again
        // and the result is kNotWritten.
        knownRecords[record] = true;
    }
    return SendParameter(id) ? result : EditResult::kNotWritten;
}

// The full read followed by its alert; ReadAll on its own shows no alert.
void Rq5Process::ReadAllFromDevice()
{
    ReadAll();
    ReportUnreadRecords();
}

// Reads every record in push order, records already known included. Each failure leaves its record
// unknown for RetryUnknownRecord.
void Rq5Process::ReadAll()
{
    CCUpdateBracket bracket(editor);
    ShownReads shown(*this);
    // The texts and the page's rules are refreshed whether connected or not.
    pageBehind = true;

    if (connected)
    {
        u8 index[HID_INDEX_SIZE] = {};
        u8 data[HID_REPORT_SIZE];

        // A failed version or unique-id read leaves the old bytes, which after a connection are
        // the ones ForgetDeviceIdentity set.
        if (HidReadAnswer(device, HID_TYPE_GLOBAL, HID_CMD_VERSION, index, data))
            std::memcpy(versionBytes, data, sizeof versionBytes);
        if (HidReadAnswer(device, HID_TYPE_GLOBAL, HID_CMD_UNIQUE_ID, index, data))
            HidFormatUniqueId(data, uniqueId);
        for (u32 record : {RECORD_LATENCY_TEST, RECORD_ACTIVE_CONFIG, RECORD_DEVICE_NAME, RECORD_GLOBAL_VOLUME})
            ReadRecord(record, index);
        // Every value of configuration 0, then of configuration 1, and so on, which is the config
        // records' own order.
        for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
            for (u32 value = 0; value < RECORD_CONFIG_VALUES; ++value)
                ReadRecord(ConfigValueRecord(k, value), index);
        for (u32 record : {RECORD_HOLD_PEDAL, RECORD_SUS_PEDAL, RECORD_CONTROLLER_MESSAGE, RECORD_FLAGS})
            ReadRecord(record, index);
        for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
            for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
                ReadRecord(ZoneRecord(k, r), index);

        // One refresh notice after all records, on top of the per-id notices that ReadRecord sent.
        NotifyParameterChanged(PARAM_REFRESH_ALL);
    }
}

// Writes the record that carries id, unless the model does not know it and
// cannot read it again: the device keeps its own values then.
void Rq5Process::SendKnown(u32 id, u8 index[HID_INDEX_SIZE], Unsent& unsent)
{
    const u32 record = RecordOfParameter(id);
    if (record != RECORD_NONE && !IsRecordKnown(record) && !ReadRecord(record))
    {
        // The record is counted as unread and its value is not written.
        unsent.unread.push_back(record);
        return;
    }
    // When connected, Write has already marked the record unknown again by the time this fails.
    if (!Write(id, index))
        unsent.unwritten.push_back(record);
}

// Unread and unwritten records share one alert, as two paragraphs split by a blank line when both
// occur. The unread sentence ends in the singular or the plural by the count.
void Rq5Process::ReportUnsent(const Unsent& unsent)
{
    // Without a device nothing could have been sent anyway.
    if (!connected)
        return;
    std::string text;
    if (!unsent.unread.empty())
        text = UnreadRecordsMessage(unsent.unread,
                                    unsent.unread.size() == 1 ? "it was not sent." : "they were not sent.");
    if (!unsent.unwritten.empty())
        text += (text.empty() ? "" : "\n\n") + UnwrittenRecordsMessage(unsent.unwritten);
    if (!text.empty())
        CCSystem::ShowError(text.c_str());
}

// After the push the device list is read again, since RefreshDeviceMenu rereads every name and a
// pushed device name changes a label.
void Rq5Process::PushAllToDevice()
{
    Unsent unsent;
    PushAllToDevice(unsent);
    ReportUnsent(unsent);
    RefreshDeviceMenu();
}

// One id per record is enough: a pedal or the flags go whole from any of their ids, and each zone
// row goes from its first id. SendKnown reads every unknown record before writing it.
void Rq5Process::PushAllToDevice(Unsent& unsent)
{
    u8 index[HID_INDEX_SIZE] = {};
    ShownReads shown(*this);
    SendKnown(PARAM_ACTIVE_CONFIG, index, unsent);
    SendKnown(PARAM_DEVICE_NAME, index, unsent);
    SendKnown(PARAM_GLOBAL_VOLUME, index, unsent);
    // Configuration by configuration, each in kConfigValues order.
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
    {
        for (const ConfigValue& value : kConfigValues)
            SendKnown(value.base + k, index, unsent);
    }
    SendKnown(PARAM_HOLD_CHANNEL, index, unsent);
    SendKnown(PARAM_SUS_CHANNEL, index, unsent);
    SendKnown(PARAM_CONTROLLER_MESSAGE, index, unsent);
    SendKnown(PARAM_GLOBAL_OPTION_0, index, unsent);
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        SendConfigBlocks(k, unsent);
}

// Pushes the zone rows of one configuration and reports; the ShownReads scope closes before the
// alert.
void Rq5Process::SendConfigBlocks(u32 config)
{
    Unsent unsent;
    {
        ShownReads shown(*this);
        SendConfigBlocks(config, unsent);
    }
    ReportUnsent(unsent);
}

// Offset 0 of each row stands for the whole row block.
void Rq5Process::SendConfigBlocks(u32 config, Unsent& unsent)
{
    u8 index[HID_INDEX_SIZE] = {};
    for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
        SendKnown(ZoneParameterIndex(config, r, 0), index, unsent);
}

// Reads the name of every listed device at each call and lists the devices that answered, by their
// place in HidDeviceList. A current device that could not be named is still passed as
// currentEntry, so ShowDeviceMenu points at it without an item. selected stays 0 when the current
// device has no named entry.
void Rq5Process::RefreshDeviceMenu()
{
    CCMenuSelectorEx* menu = HasPage(host) ? host->DeviceMenu() : nullptr;

    u32 selected = 0;
    bool currentNamed = false;
    std::optional<u32> currentEntry;
    std::vector<MenuEntry> entries;
    u8 index[HID_INDEX_SIZE] = {};
    // One byte more than a report, and ReadName never writes that byte, so the name is always
    // terminated.
    char name[HID_REPORT_SIZE + 1] = {};
    for (u32 i = 0; i < HidDeviceList.size(); ++i)
    {
        CHidDevice& entry = HidDeviceList[i];
        // By connection: two units may carry the same serial.
        const bool current = entry.RefersTo(device);
        if (current)
            currentEntry = i;
        if (!ReadName(entry, index, reinterpret_cast<u8*>(name)))
            continue;
        entries.push_back({name, i});
        if (current)
        {
            selected = i;
            currentNamed = true;
        }
    }

    if (menu != nullptr)
        ShowDeviceMenu(*menu, table, entries, currentEntry, currentNamed, selected);
}

// Under the editor's lock, when there is an editor: on disconnection it ends a drag, clears the
// information texts and disables the page; on connection it forgets the device's identity and
// records, then reads everything again. The alert for unread records comes after the lock is
// released.
void Rq5Process::OnConnectionChanged()
{
    {
        // Left empty when there is no editor, so nothing is locked.
        std::unique_lock<CCMutex> pageLock;
        if (editor != nullptr)
            pageLock = std::unique_lock<CCMutex>(editor->mutex);
        CCUpdateBracket bracket(editor);
        // A drag outlives no device: it ends as its release would.
        if (editor != nullptr && !connected)
            editor->EndCapture();

        if (HasPage(host))
        {
            if (!connected)
            {
                for (u32 i = 0; i < Rq5ProcessHost::kInformationTextCount; ++i)
                {
                    CCStaticTextCtrl* text = host->InformationTextCtrl(static_cast<Rq5ProcessHost::InformationText>(i));
                    // Only non-empty texts are set, so a repeated call changes nothing.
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
                // The page's leaves are enabled only while connected.
                content->EnableLeaves(connected != 0, 0);
            }
        }

        if (connected)
        {
            // Clearing comes before ReadAll, so every read that fails leaves its record unknown
            // and its identity bytes reset.
            ForgetDeviceIdentity();
            ForgetRecords();
            ReadAll();
        }

        // Without a device, the connection check comes here every second: the whole
        // page is redrawn only when the connection changed.
        const bool redraw = connected != 0 || shownConnected != connected;
        shownConnected = connected;
        if (editor != nullptr && redraw)
            editor->Invalidate(false);
    }
    ReportUnreadRecords();
}

// The version bytes become 0xFF and the unique id zeros until ReadAll reads them again.
void Rq5Process::ForgetDeviceIdentity()
{
    std::memset(versionBytes, 0xFF, sizeof versionBytes);
    std::memset(uniqueId, 0, sizeof uniqueId);
}
