/*
 * The reference blit kernel. CCBlitScalarSpan picks one of four row routines from the job: a plain
 * 24-bit copy, a 24-bit blend, a 32-bit premultiplied blend, or a general 32-bit blend with alpha,
 * tint and per-pixel weights. CCBlitScalar walks the rows with the job's signed steps.
 */
#include "toolkit/draw/CCBlitJob.h"

// Integer compositing of one source region into a 32-bit target, one pixel at a time.
// Byte 3 of a target pixel is never written.

namespace
{

struct Channels
{
    // Target byte that receives source byte k (B, G, R), and the tint component for it.
    u32 out[3];
    // Tint arrives as R, G, B; index 2 - k lines it up with source bytes B, G, R.
    u32 tint[3];
};

Channels MakeChannels(const CCBlitJob& job)
{
    Channels c{};
    for (u32 k = 0; k < 3; ++k)
    {
        c.out[k] = job.targetFlipped ? 2 - k : k;
        c.tint[k] = job.tint[2 - k];
    }
    return c;
}

inline u8 HighByte(u32 x) { return static_cast<u8>((x >> 8) & 255); }

// Every source counts as premultiplied here: opaque pixels are copied and transparent ones skipped.
template <bool TargetFlipped>
void PlainRow32(u8* d, const u8* s, i32 w)
{
    constexpr u32 o0 = TargetFlipped ? 2 : 0;
    constexpr u32 o2 = TargetFlipped ? 0 : 2;
    for (i32 i = 0; i < w; ++i, d += 4, s += 4)
    {
        const u32 a = s[3];
        if (a == 0)
            continue;
        if (a == 255)
        {
            d[o0] = s[0];
            d[1] = s[1];
            d[o2] = s[2];
            continue;
        }
        // Dividing by 256 rather than 255 keeps results slightly low. Example: a 128, d 200, s 100
        // gives (200 × 127 >> 8) + 100 = 199.
        const u32 inv = 255 - a;
        d[o0] = static_cast<u8>(((d[o0] * inv) >> 8) + s[0]);
        d[1] = static_cast<u8>(((d[1] * inv) >> 8) + s[1]);
        d[o2] = static_cast<u8>(((d[o2] * inv) >> 8) + s[2]);
    }
}

void GeneralRow32(u8* d, const u8* s, i32 w, const CCBlitJob& job, const Channels& ch)
{
    const u32 alpha = job.alpha;
    for (i32 i = 0; i < w; ++i, d += 4, s += 4)
    {
        const u32 pa = job.ignoreSourceAlpha ? 255 : s[3];
        // Same effective alpha as the weight table: ignoreGlobalAlpha keeps an opaque pixel at
        // full strength.
        const u32 ea = (pa == 255 && job.ignoreGlobalAlpha) ? 255 : (pa * alpha) >> 8;
        if (ea == 0)
            continue;
        if (ea == 255)
        {
            for (u32 k = 0; k < 3; ++k)
                d[ch.out[k]] = job.tinted ? static_cast<u8>((s[k] * ch.tint[k]) >> 8) : s[k];
            continue;
        }
        const u32 inv = 255 - ea;
        // pa is at least 1 here, because ea is 0 whenever pa is 0. Example: alpha 128, pa 255
        // gives ea 127 and f 127.
        const u32 f = (ea * 256) / pa;
        for (u32 k = 0; k < 3; ++k)
        {
            u8& t = d[ch.out[k]];
            if (job.tinted)
                t = HighByte(t * inv + ((s[k] * f * ch.tint[k]) >> 8));
            else if (job.premultiplied)
                t = HighByte(t * inv + s[k] * f);
            else
                t = HighByte(t * inv + s[k] * alpha);
        }
    }
}

// The common case of panel art: opaque, untinted, full strength.
template <bool TargetFlipped>
void CopyRow24(u8* d, const u8* s, i32 w)
{
    constexpr u32 o0 = TargetFlipped ? 2 : 0;
    constexpr u32 o2 = TargetFlipped ? 0 : 2;
    for (i32 i = 0; i < w; ++i, d += 4, s += 3)
    {
        d[o0] = s[0];
        d[1] = s[1];
        d[o2] = s[2];
    }
}

void Row24(u8* d, const u8* s, i32 w, u32 alpha, bool tinted, const Channels& ch)
{
    // A 24-bit source has no alpha of its own, so only the global alpha blends.
    const u32 inv = 255 - alpha;
    for (i32 i = 0; i < w; ++i, d += 4, s += 3)
    {
        for (u32 k = 0; k < 3; ++k)
        {
            const u32 c = tinted ? (s[k] * ch.tint[k]) >> 8 : s[k];
            u8& t = d[ch.out[k]];
            t = alpha == 255 ? static_cast<u8>(c) : HighByte(t * inv + c * alpha);
        }
    }
}

} // namespace

// The cases are tested in order, so only 32-bit untinted sources at alpha 255 reach PlainRow32.
void CCBlitScalarSpan(const CCBlitJob& job, u8* d, const u8* s, i32 w)
{
    if (job.source24 && job.alpha == 255 && !job.tinted)
        job.targetFlipped ? CopyRow24<true>(d, s, w) : CopyRow24<false>(d, s, w);
    else if (job.source24)
        Row24(d, s, w, job.alpha, job.tinted, MakeChannels(job));
    else if (job.alpha == 255 && !job.tinted)
        job.targetFlipped ? PlainRow32<true>(d, s, w) : PlainRow32<false>(d, s, w);
    else
        GeneralRow32(d, s, w, job, MakeChannels(job));
}

void CCBlitScalar(const CCBlitJob& job)
{
    u8* d = job.target;
    const u8* s = job.source;
    // Steps are negative for bottom-up bitmaps, so rows are walked top to bottom in image order
    // either way.
    for (i32 k = 0; k < job.height; ++k, d += job.targetStep, s += job.sourceStep)
        CCBlitScalarSpan(job, d, s, job.width);
}
