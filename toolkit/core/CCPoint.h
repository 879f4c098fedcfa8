/*
 * A point with integer coordinates and memberwise equality.
 */
#pragma once

#include "toolkit/core/CCTypes.h"

struct CCPoint
{
    i32 x;
    i32 y;
};

inline bool operator==(const CCPoint& a, const CCPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const CCPoint& a, const CCPoint& b) { return !(a == b); }
