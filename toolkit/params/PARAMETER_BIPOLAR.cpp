/*
 * Byte 96 with scale 128 gives (96 - 64) / 128 = 0.25; encoding gives 96 again.
 */
#include "toolkit/params/PARAMETER_BIPOLAR.h"

void PARAMETER_BIPOLAR::SetFromByte(u8 b)
{
    deviceByte = b;
    SetValue(Ratio(b - 64, scale));
}

void PARAMETER_BIPOLAR::UpdateByte() { deviceByte = static_cast<u8>(RoundScaled(scale, value) + 64); }
