/*
 * Maps device byte n to value n/127, and back via RoundScaled.
 */
#include "toolkit/params/PARAMETER_UNIPOLAR.h"

void PARAMETER_UNIPOLAR::SetFromByte(u8 b)
{
    deviceByte = b;
    SetValue(Ratio(b, 127));
}

void PARAMETER_UNIPOLAR::UpdateByte() { deviceByte = RoundScaled(127, value); }
