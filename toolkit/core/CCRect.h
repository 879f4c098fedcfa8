/*
 * An integer rectangle with exclusive right and bottom edges, with overlap, intersection, union
 * and offset.
 */
#pragma once

#include <algorithm>

#include "toolkit/core/CCPoint.h"
#include "toolkit/core/CCTypes.h"

// Right and bottom are exclusive.
struct CCRect
{
    i32 left;
    i32 top;
    i32 right;
    i32 bottom;

    i32 Width() const { return right - left; }
    i32 Height() const { return bottom - top; }
    bool IsEmpty() const { return left == right || top == bottom; }
    bool Contains(const CCPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

    // Rectangles that only touch along an edge do not overlap.
    bool Overlaps(const CCRect& b) const
    {
        // (0,0,10,10) and (10,0,20,10) do not overlap, because 10 < 10 fails.
        return bottom > b.top && top < b.bottom && left < b.right && b.left < right;
    }

    // The intersection of rectangles that do not meet is (0, 0, 0, 0).
    CCRect Intersect(const CCRect& b) const
    {
        if (!Overlaps(b))
            return {0, 0, 0, 0};
        return {std::max(left, b.left), std::max(top, b.top), std::min(right, b.right), std::min(bottom, b.bottom)};
    }

    // The bounding box of both rectangles; an empty rectangle still counts by its coordinates.
    CCRect Union(const CCRect& b) const
    {
        return {std::min(left, b.left), std::min(top, b.top), std::max(right, b.right), std::max(bottom, b.bottom)};
    }

    void Offset(i32 dx, i32 dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
};

inline bool operator==(const CCRect& a, const CCRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const CCRect& a, const CCRect& b) { return !(a == b); }
