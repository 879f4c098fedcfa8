#pragma once

#include "Rq5Settings.h"
#include "toolkit/core/CCTypes.h"

// Every request opens with a 16-byte command report; a write follows it with a
// 16-byte data report, a read fetches a 16-byte input report. All reports carry
// HID report id 0.
constexpr u32 HID_REQUEST_SIGNATURE = rq5settings::kHidRequestSignature;
constexpr u16 HID_VENDOR_ID = rq5settings::kHidVendorId;
constexpr u16 HID_PRODUCT_ID = 1;
constexpr u16 HID_UPDATE_PRODUCT_ID = 0x8001; // the device's product id while it takes a firmware update

constexpr u32 HID_REPORT_SIZE = 16;
constexpr u32 HID_INDEX_SIZE = 4;

constexpr u32 HID_DIR_WRITE = 0;
constexpr u32 HID_DIR_READ = 1;

constexpr u32 HID_TYPE_GLOBAL = 1;
constexpr u32 HID_TYPE_CONFIG = 2;
constexpr u32 HID_TYPE_ZONE = 3;

constexpr u32 HID_CMD_ACTIVE_CONFIG = 0;
constexpr u32 HID_CMD_GLOBAL_VOLUME = 1;
constexpr u32 HID_CMD_FIRMWARE_UPDATE = 2;
constexpr u32 HID_CMD_VERSION = 3;
constexpr u32 HID_CMD_DEVICE_NAME = 4;
constexpr u32 HID_CMD_HOLD_PEDAL = 6;
constexpr u32 HID_CMD_ERASE_ALL = 7;
constexpr u32 HID_CMD_FLAGS = 8;
constexpr u32 HID_CMD_UNIQUE_ID = 11;
constexpr u32 HID_CMD_LATENCY_TEST = 12;
constexpr u32 HID_CMD_CONTROLLER_MESSAGE = 13;
constexpr u32 HID_CMD_SUS_PEDAL = 14;

constexpr u32 HID_CFG_INSTRUMENT = 0;
constexpr u32 HID_CFG_OPTION = 1;
constexpr u32 HID_CFG_CHOICE = 2;
constexpr u32 HID_CFG_CC_ENABLE = 3;
constexpr u32 HID_CFG_CC_NUMBER = 4;
constexpr u32 HID_CFG_PROGRAM_CHANGE = 5;
constexpr u32 HID_CFG_VELOCITY_FILTER = 6;
constexpr u32 HID_CFG_CURVE_A = 7;
constexpr u32 HID_CFG_CURVE_B = 8;

constexpr u32 HID_ZONE_BLOCK = 0;

// The command report: signature (little-endian), direction, type (low byte),
// command (low 16 bits, little-endian), the four index bytes, four zero bytes.
// Any non-zero direction is a read, and the device is told so with HID_DIR_READ.
inline void HidBuildCommandReport(u32 direction, u32 type, u32 command, const u8 index[HID_INDEX_SIZE],
                                  u8 report[HID_REPORT_SIZE])
{
    report[0] = static_cast<u8>(HID_REQUEST_SIGNATURE);
    report[1] = static_cast<u8>(HID_REQUEST_SIGNATURE >> 8);
    report[2] = static_cast<u8>(HID_REQUEST_SIGNATURE >> 16);
    report[3] = static_cast<u8>(HID_REQUEST_SIGNATURE >> 24);
    report[4] = static_cast<u8>(direction == HID_DIR_WRITE ? HID_DIR_WRITE : HID_DIR_READ);
    report[5] = static_cast<u8>(type);
    report[6] = static_cast<u8>(command);
    report[7] = static_cast<u8>(command >> 8);
    for (u32 i = 0; i < HID_INDEX_SIZE; ++i)
        report[8 + i] = index[i];
    for (u32 i = 12; i < HID_REPORT_SIZE; ++i)
        report[i] = 0;
}
