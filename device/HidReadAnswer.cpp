/*
 * Reads one answer into a cleared buffer and accepts it only when Transfer succeeds and delivered
 * reaches HidAnswerLength for this request.
 */
#include "device/HidReadAnswer.h"

#include <cstring>

#include "device/HidRequests.h"

bool HidReadAnswer(CHidDevice& device, u32 type, u32 command, const u8 index[HID_INDEX_SIZE],
                   u8 data[HID_REPORT_SIZE])
{
    std::memset(data, 0, HID_REPORT_SIZE);
    u32 delivered = 0;
    return device.Transfer(HID_DIR_READ, type, command, index, data, &delivered) &&
           delivered >= HidAnswerLength(type, command);
}
