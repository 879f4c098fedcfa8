#pragma once

#include "toolkit/core/CCTypes.h"

// A fill colour; the fill blends it source-over at a = 255 times the context alpha.
class CCColor
{
public:
    explicit CCColor(const u8 rgba[4]) : r(rgba[0]), g(rgba[1]), b(rgba[2]), a(rgba[3]) {}

    u8 r;
    u8 g;
    u8 b;
    u8 a;
};
