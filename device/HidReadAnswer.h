#pragma once

#include "device/CHidDevice.h"
#include "device/HidProtocol.h"

// One read on device. True only when the answer carries every byte the request
// reads from it (HidAnswerLength): a short answer fails like a lost one, so no
// filler byte is ever taken for a setting. data starts cleared, so nothing of
// an earlier answer remains in it.
bool HidReadAnswer(CHidDevice& device, u32 type, u32 command, const u8 index[HID_INDEX_SIZE],
                   u8 data[HID_REPORT_SIZE]);
