#pragma once

#include "toolkit/core/CCPoint.h"

enum class CCCursorShape
{
    arrow,
    openHand,
    pointingHand,
    resizeLeft,
    resizeRight,
    resizeLeftRight,
    resizeUpDown,
};

// The platform side of the cursor service. Hide and Show come in balanced
// pairs (CCCursor guards them); Warp moves the pointer to a screen point.
class CCCursorBackend
{
public:
    virtual ~CCCursorBackend() = default;
    virtual void SetShape(CCCursorShape shape) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void Warp(const CCPoint& screenPoint) = 0;
};
