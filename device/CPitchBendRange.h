#pragma once

#include "toolkit/params/PARAMETER_UNIPOLAR.h"

// A zone's pitch-bend range: n / 35 for n = 0..35 stands for n + 1.
class CPitchBendRange : public PARAMETER_UNIPOLAR
{
public:
    using PARAMETER_UNIPOLAR::PARAMETER_UNIPOLAR;

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;
};
