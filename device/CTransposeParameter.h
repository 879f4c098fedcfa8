#pragma once

#include "toolkit/params/PARAMETER_BIPOLAR.h"

// A zone's transposition: n / 72 for n = 0..72 stands for n - 36 semitones.
class CTransposeParameter : public PARAMETER_BIPOLAR
{
public:
    using PARAMETER_BIPOLAR::PARAMETER_BIPOLAR;

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;
};
