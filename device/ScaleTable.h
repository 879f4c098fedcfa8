#pragma once

#include "toolkit/core/CCTypes.h"

// The scales a zone row can restrict its notes to. Bit i of a mask is set when
// the note i semitones above the key is not part of the scale.
struct ScaleTableRow
{
    const char* group;
    const char* name;
    u16 mask;
};

constexpr u32 SCALE_TABLE_SIZE = 24;

extern const ScaleTableRow ScaleTable[SCALE_TABLE_SIZE];

// Index of the first row with this mask, or -1 when no row has it.
i32 ScaleTableFind(u16 mask);
