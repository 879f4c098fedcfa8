#pragma once

#include "toolkit/params/PARAMETER_UNIPOLAR.h"

// Velocity filter: n / 127 for n = 0..127, 0 is off.
class CVelocityFilter : public PARAMETER_UNIPOLAR
{
public:
    using PARAMETER_UNIPOLAR::PARAMETER_UNIPOLAR;

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;
};
