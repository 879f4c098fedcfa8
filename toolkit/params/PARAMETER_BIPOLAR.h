#pragma once

#include "toolkit/params/PARAMETER.h"

// The device byte n stands for (n - 64) / scale.
class PARAMETER_BIPOLAR : public PARAMETER
{
public:
    using PARAMETER::PARAMETER;

    void SetFromByte(u8 b) override;
    void UpdateByte() override;
};
