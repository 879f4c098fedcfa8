#pragma once

#include "toolkit/controls/CCPotControl.h"

// Sets the knobs' drag mode for a test's lifetime; the mode is shared by every knob.
class DragModeScope
{
public:
    explicit DragModeScope(i32 mode) : saved(CCPotControl::dragMode) { CCPotControl::dragMode = mode; }
    ~DragModeScope() { CCPotControl::dragMode = saved; }
    DragModeScope(const DragModeScope&) = delete;
    DragModeScope& operator=(const DragModeScope&) = delete;

private:
    i32 saved;
};
