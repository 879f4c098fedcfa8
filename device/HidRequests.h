#pragma once

#include "device/HidProtocol.h"

// The data bytes of each request, built from the values the request carries,
// and the values read back out of each answer. Every data byte a request does
// not define is zero. Callers pass the parameter accessors' results: "byte" is
// a parameter's device byte, "integer" its value truncated toward zero.

struct HidPedalAnswer
{
    u8 channel;
    u8 controller;
    f32 enable; // 1.0 when the device reports it on
};

struct HidFlagsAnswer
{
    u32 status; // bit 2, 4 and 5 drive the status indicators
    f32 option0;
    f32 option1;
    f32 option2;
};

// The bytes an answer must deliver for everything the read takes from it; a
// shorter answer is a failed read.
u32 HidAnswerLength(u32 type, u32 command);

// Truncation toward zero, low bits kept; a value beyond every integer gives 0.
i64 HidTruncate(f32 value);
u8 HidIntegerByte(f32 value);

// Single-byte writes: active configuration, global volume, latency test,
// controller message and every per-configuration value except the curves.
void HidMakeByteData(u8 value, u8 data[HID_REPORT_SIZE]);
// The curves travel as 6 - device byte, in 8 bits, both ways.
void HidMakeCurveData(u8 curveByte, u8 data[HID_REPORT_SIZE]);
u8 HidCurveByteFromAnswer(const u8 data[HID_REPORT_SIZE]);
// Hold and sustain pedal: channel, controller, enable as integers.
void HidMakePedalData(f32 channel, f32 controller, f32 enable, u8 data[HID_REPORT_SIZE]);
HidPedalAnswer HidDecodePedalAnswer(const u8 data[HID_REPORT_SIZE]);
// Option flags in d4: bit 0 global option 0, bit 1 global option 1, bit 2 global option 2.
void HidMakeFlagsData(f32 option0, f32 option1, f32 option2, u8 data[HID_REPORT_SIZE]);
HidFlagsAnswer HidDecodeFlagsAnswer(const u8 data[HID_REPORT_SIZE]);
// The 16 name bytes as they stand; a missing name sends zeros.
void HidMakeNameData(const void* name, u8 data[HID_REPORT_SIZE]);
// d4-d15 as 24 upper-case hexadecimal digits; out is cleared to 32 zero bytes first.
void HidFormatUniqueId(const u8 data[HID_REPORT_SIZE], char out[32]);
