#pragma once

#include <cmath>

#include "toolkit/core/CCMsg.h"

class CCMouseMsg : public CCMsg
{
public:
    CCMouseMsg() = default;
    ~CCMouseMsg() override = default;

    // Drag offsets round to the nearest integer, halves to the even neighbour.
    static i32 RoundOffset(double offset) { return static_cast<i32>(std::nearbyint(offset)); }
    // The wheel id: delta x -256, truncated toward zero, kept as a signed value.
    static u32 WheelId(double delta) { return static_cast<u32>(static_cast<i32>(delta * -256.0)); }

    i32 x = 0;
    i32 y = 0;
    i32 dx = 0;
    i32 dy = 0;
    i32 screenX = 0;
    i32 screenY = 0;
    u8 shift = 0;
    u8 ctrl = 0;
};
