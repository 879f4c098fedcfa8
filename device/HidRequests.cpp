/*
 * Packs setting values into the 16 data bytes of write requests and unpacks read answers, with
 * HidAnswerLength giving how many answer bytes each read needs. Floats become bytes through
 * HidTruncate, which maps non-finite or huge values to 0, and HidIntegerByte, which then keeps the
 * low 8 bits. Each builder writes all 16 bytes.
 */
#include "device/HidRequests.h"

#include <cmath>
#include <cstdio>
#include <cstring>

u32 HidAnswerLength(u32 type, u32 command)
{
    // Zone reads need the whole report, and any type other than zone or global needs one byte.
    if (type == HID_TYPE_ZONE)
        return HID_REPORT_SIZE;
    if (type != HID_TYPE_GLOBAL)
        return 1;
    switch (command)
    {
    case HID_CMD_VERSION:
        return 6;
    case HID_CMD_DEVICE_NAME:
    case HID_CMD_UNIQUE_ID:
        return HID_REPORT_SIZE;
    case HID_CMD_HOLD_PEDAL:
    case HID_CMD_SUS_PEDAL:
        return 3;
    case HID_CMD_FLAGS:
        return 5;
    default:
        return 1;
    }
}

i64 HidTruncate(f32 value)
{
    // 9e18 stays below the i64 limit of about 9.22e18, so the cast stays in range; -2.7 gives -2.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18f)
        return 0;
    return static_cast<i64>(value);
}

u8 HidIntegerByte(f32 value)
{
    // 300.0 truncates to 300, whose low byte is 44.
    return static_cast<u8>(HidTruncate(value));
}

void HidMakeByteData(u8 value, u8 data[HID_REPORT_SIZE])
{
    std::memset(data, 0, HID_REPORT_SIZE);
    data[0] = value;
}

void HidMakeCurveData(u8 curveByte, u8 data[HID_REPORT_SIZE])
{
    // Curve byte 2 is sent as 4, and byte 8 wraps to 254.
    HidMakeByteData(static_cast<u8>(6 - curveByte), data);
}

u8 HidCurveByteFromAnswer(const u8 data[HID_REPORT_SIZE])
{
    return static_cast<u8>(6 - data[0]);
}

void HidMakePedalData(f32 channel, f32 controller, f32 enable, u8 data[HID_REPORT_SIZE])
{
    std::memset(data, 0, HID_REPORT_SIZE);
    data[0] = HidIntegerByte(channel);
    data[1] = HidIntegerByte(controller);
    data[2] = HidIntegerByte(enable);
}

HidPedalAnswer HidDecodePedalAnswer(const u8 data[HID_REPORT_SIZE])
{
    return {data[0], data[1], data[2] != 0 ? 1.0f : 0.0f};
}

void HidMakeFlagsData(f32 option0, f32 option1, f32 option2, u8 data[HID_REPORT_SIZE])
{
    std::memset(data, 0, HID_REPORT_SIZE);
    u8 flags = 0;
    if (HidIntegerByte(option0) != 0)
        flags |= 1;
    if (HidIntegerByte(option1) != 0)
        flags |= 2;
    if (HidIntegerByte(option2) != 0)
        flags |= 4;
    data[4] = flags;
}

HidFlagsAnswer HidDecodeFlagsAnswer(const u8 data[HID_REPORT_SIZE])
{
    HidFlagsAnswer answer;
    // Bytes 0 to 3 are little-endian, so 01 00 00 00 gives status 1.
    answer.status = static_cast<u32>(data[0]) | static_cast<u32>(data[1]) << 8 | static_cast<u32>(data[2]) << 16 |
                    static_cast<u32>(data[3]) << 24;
    answer.option0 = (data[4] & 1) != 0 ? 1.0f : 0.0f;
    answer.option1 = (data[4] & 2) != 0 ? 1.0f : 0.0f;
    answer.option2 = (data[4] & 4) != 0 ? 1.0f : 0.0f;
    return answer;
}

void HidMakeNameData(const void* name, u8 data[HID_REPORT_SIZE])
{
    if (name != nullptr)
        std::memcpy(data, name, HID_REPORT_SIZE);
    else
        std::memset(data, 0, HID_REPORT_SIZE);
}

void HidFormatUniqueId(const u8 data[HID_REPORT_SIZE], char out[32])
{
    std::memset(out, 0, 32);
    // Each snprintf writes two digits and a terminator that the next pair overwrites; the last
    // terminator lands at out[24].
    for (u32 i = 0; i < 12; ++i)
        std::snprintf(out + 2 * i, 3, "%02X", data[4 + i]);
}
