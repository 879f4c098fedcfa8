#pragma once

#include "toolkit/params/PARAMETER_UNIPOLAR.h"

// Program change: n / 128 from its control (0 is off), b / 127 from a device byte.
class CProgramChange : public PARAMETER_UNIPOLAR
{
public:
    using PARAMETER_UNIPOLAR::PARAMETER_UNIPOLAR;

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;
};
