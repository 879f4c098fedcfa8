#pragma once

#include <ostream>
#include <vector>

#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCPageObject.h"

// Frame i of a synthetic strip is filled with red = FrameRed(i), green = column, blue = 9.
inline u8 FrameRed(u32 frame) { return static_cast<u8>(40 * (frame + 1)); }

// A strip of opaque frames, exactly the bytes it needs so AddressSanitizer sees over-reads.
inline void MakeStrip(CCImageStrip& strip, u16 frames, u32 frameWidth, u32 height)
{
    strip.Create(frames * frameWidth, height);
    strip.premultiplied = 1;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < frames * frameWidth; ++x)
        {
            u8* p = strip.ImageRow(y) + 4 * x;
            p[0] = 9;
            p[1] = static_cast<u8>(x % frameWidth);
            p[2] = FrameRed(x / frameWidth);
            p[3] = 255;
        }
    strip.SetFrameCount(frames);
}

// An opaque image whose pixel (x, y) has red = x, green = y, blue = 77.
inline void MakeRamp(CCBitmap& image, u32 width, u32 height)
{
    image.Create(width, height);
    image.premultiplied = 1;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
        {
            u8* p = image.ImageRow(y) + 4 * x;
            p[0] = 77;
            p[1] = static_cast<u8>(y);
            p[2] = static_cast<u8>(x);
            p[3] = 255;
        }
}

struct Rgb
{
    u8 r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline Rgb Pixel(CCDrawContext& ctx, i32 x, i32 y)
{
    const u8* p = ctx.GetTarget()->ImageRow(static_cast<u32>(y)) + 4 * x;
    return {p[0], p[1], p[2]};
}

// An owner that records the value changes its controls report.
class ValueLog : public CCPageObject
{
public:
    struct Change
    {
        u32 id;
        i32 value;
        f32 fvalue;
    };

    bool HandleMessage(CCMsg* msg) override
    {
        if (msg->code != CCMSG_VALUE_CHANGED)
            return false;
        changes.push_back({msg->id, msg->value, msg->fvalue});
        return true;
    }

    std::vector<i32> Values() const
    {
        std::vector<i32> out;
        for (const Change& c : changes)
            out.push_back(c.value);
        return out;
    }

    std::vector<Change> changes;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& p)
{
    return os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ")";
}
