#pragma once

#include "toolkit/core/CCTypes.h"

// One mouse event of the window framework, as the host component reads it.
struct HostMouseEvent
{
    enum class Kind
    {
        move,
        drag,
        down,
        up,
        wheel
    };

    Kind kind = Kind::move;
    // The modifiers hold the left button (a release: as they were just before it).
    bool left = false;
    // Presses in a row, the first one counting 1.
    int clicks = 1;
    i32 x = 0;
    i32 y = 0;
    double positionX = 0;
    double positionY = 0;
    double downX = 0;
    double downY = 0;
    i32 screenX = 0;
    i32 screenY = 0;
    bool shift = false;
    bool ctrl = false;
    double wheelDeltaY = 0;
    // The framework's sign of wheelDeltaY is the other way round (natural scrolling).
    bool wheelReversed = false;
};
