/*
 * With mask 0x30, shift 4 and max 3, byte 0x20 gives field 2, that is 2/3, which encodes back to
 * 0x20.
 */
#include "toolkit/params/PARAMETER_SWITCH.h"

void PARAMETER_SWITCH::SetFromByte(u8 b)
{
    deviceByte = b;
    SetValue(Ratio((b & mask) >> shift, max));
}

void PARAMETER_SWITCH::UpdateByte()
{
    deviceByte = static_cast<u8>(RoundScaled(max, value) << shift);
}
