#pragma once

#include "toolkit/params/PARAMETER.h"

// The device byte n stands for n / 127.
class PARAMETER_UNIPOLAR : public PARAMETER
{
public:
    using PARAMETER::PARAMETER;

    void SetFromByte(u8 b) override;
    void UpdateByte() override;
};
