#pragma once

#include <cstddef>
#include <cstring>

#include "toolkit/draw/CCBlitJob.h"

// The blit's rows on a register of V::kPixels pixels, written once for every instruction set:
// V wraps one set's intrinsics (see CCBitmapBlitSse2.cpp and CCBitmapBlitAvx2.cpp). Products are
// taken in 16-bit lanes, whose wrap is the reference's high-byte rule.
namespace CCBlitVector
{

template <class V, bool Flip>
typename V::Reg ToTargetOrder(typename V::Reg x)
{
    if constexpr (Flip)
        return V::SwapRB(x);
    else
        return x;
}

// Byte 3 of each target pixel, and whole pixels where keep is set, stay as they were.
template <class V>
typename V::Reg Merge(typename V::Reg dst, typename V::Reg out, typename V::Reg keep)
{
    const typename V::Reg merged = V::Or(keep, V::Set32(0xFF000000u));
    return V::Or(V::And(merged, dst), V::AndNot(merged, out));
}

// Tint lanes in the target's byte order: the tint is R, G, B and a source pixel B, G, R.
template <class V, bool Flip>
typename V::Reg TintLanes(const CCBlitJob& job)
{
    if constexpr (Flip)
        return V::Set16x4(job.tint[0], job.tint[1], job.tint[2], 0);
    else
        return V::Set16x4(job.tint[2], job.tint[1], job.tint[0], 0);
}

// A row's last pixels, fewer than the main loop takes, go through the register from copies
// of the row, and only those pixels are copied back; every pixel is blended on its own, so
// the bytes are those of the reference. Where the instruction set has masked loads, each copy
// is one whole-register store, which the step's loads take straight from the store buffer;
// piecewise copies stall it, and small blits end nearly every row. sourceBefore is how many
// source bytes of the row lie before s and may be read.
template <class V, i32 SourcePixelBytes, class Step>
void RowEnd(u8* d, const u8* s, i32 count, std::ptrdiff_t sourceBefore, Step&& step)
{
    constexpr i32 n = V::kPixels;
    constexpr i32 registerBytes = 4 * n;
    alignas(64) u8 target[registerBytes] = {};
    alignas(64) u8 source[registerBytes + 64] = {};
    while (count > 0)
    {
        const i32 chunk = count < n ? count : n;
        const i32 sourceBytes = SourcePixelBytes * chunk;
        if constexpr (V::kMaskedLoads)
        {
            const typename V::Reg mask = V::FirstPixels(chunk);
            V::Store(target, V::MaskedLoad(d, mask));
            const u8* from = source;
            if constexpr (SourcePixelBytes == 4)
            {
                V::Store(source, V::MaskedLoad(s, mask));
            }
            else if (sourceBefore + sourceBytes >= registerBytes)
            {
                // The register that ends with the chunk's last byte lies inside the row.
                V::Store(source, V::Load(s + sourceBytes - registerBytes));
                from = source + registerBytes - sourceBytes;
            }
            else
            {
                std::memcpy(source, s, static_cast<std::size_t>(sourceBytes));
            }
            step(target, from);
            V::MaskedStore(d, mask, V::Load(target));
        }
        else
        {
            std::memcpy(target, d, static_cast<std::size_t>(4 * chunk));
            std::memcpy(source, s, static_cast<std::size_t>(sourceBytes));
            step(target, source);
            std::memcpy(d, target, static_cast<std::size_t>(4 * chunk));
        }
        d += 4 * chunk;
        s += sourceBytes;
        sourceBefore += sourceBytes;
        count -= chunk;
    }
}

// Every row of the job, a register's worth of pixels per step, then the row's end. A 24-bit
// step reads past its pixels, so it runs only while that stays inside the row.
template <class V, i32 SourcePixelBytes, class Step>
void EachRow(const CCBlitJob& job, Step&& step)
{
    constexpr i32 n = V::kPixels;
    constexpr i32 span = SourcePixelBytes == 4 ? n : V::kExpand24Span;
    u8* row = job.target;
    const u8* sourceRow = job.source;
    for (i32 y = 0; y < job.height; ++y, row += job.targetStep, sourceRow += job.sourceStep)
    {
        u8* d = row;
        const u8* s = sourceRow;
        i32 i = 0;
        for (; i + span <= job.width; i += n, d += 4 * n, s += SourcePixelBytes * n)
            step(d, s);
        if (i < job.width)
            RowEnd<V, SourcePixelBytes>(d, s, job.width - i, s - sourceRow, step);
    }
}

template <class V, bool Flip>
void PlainRows32(const CCBlitJob& job)
{
    using Reg = typename V::Reg;
    const Reg alphaMask = V::Set32(0xFF000000u);
    const Reg zero = V::Zero();
    const Reg ones = V::Set32(0xFFFFFFFFu);
    const auto step = [&](u8* d, const u8* s) {
        const Reg src = V::Load(s);
        const Reg a = V::And(src, alphaMask);
        const Reg transparent = V::CmpEq32(a, zero);
        if (V::MoveMask(transparent) == V::kAllMask)
            return;
        const Reg dst = V::Load(d);
        const Reg colour = ToTargetOrder<V, Flip>(src);
        if (V::MoveMask(V::CmpEq32(a, alphaMask)) == V::kAllMask)
        {
            V::Store(d, Merge<V>(dst, colour, zero));
            return;
        }
        const Reg inverse = V::Xor(src, ones);
        const Reg invLo = V::Broadcast3(V::UnpackLo8(inverse, zero));
        const Reg invHi = V::Broadcast3(V::UnpackHi8(inverse, zero));
        const Reg keptLo = V::template Srl16<8>(V::Mul16Lo(V::UnpackLo8(dst, zero), invLo));
        const Reg keptHi = V::template Srl16<8>(V::Mul16Lo(V::UnpackHi8(dst, zero), invHi));
        const Reg out = V::Add8(V::PackUs16(keptLo, keptHi), colour);
        V::Store(d, Merge<V>(dst, out, transparent));
    };
    EachRow<V, 4>(job, step);
}

// Context alpha, tint and the premultiplied flag: the per-alpha weights come from the job's table.
template <class V, bool Flip, bool Tinted, bool SourceAlphaIgnored>
void GeneralRows32(const CCBlitJob& job)
{
    using Reg = typename V::Reg;
    const Reg zero = V::Zero();
    const Reg low16 = V::Set32(0xFFFFu);
    const Reg skipValue = V::Set32(255);
    const Reg tint = TintLanes<V, Flip>(job);
    const Reg fixedWeight = V::Set32(job.weights[255]);
    const Reg alphaMask = V::Set32(0xFF000000u);
    const bool transparentSkips = (job.weights[0] & 0xFFFFu) == 255;
    // Blocks of one source alpha, opaque or transparent, are most blocks; they need no gather.
    const auto weightOf = [&](Reg src, const u8* s) {
        if constexpr (SourceAlphaIgnored)
            return fixedWeight;
        const Reg a = V::And(src, alphaMask);
        if (V::MoveMask(V::CmpEq32(a, alphaMask)) == V::kAllMask)
            return fixedWeight;
        return V::Gather(job.weights, src, s);
    };
    const auto step = [&](u8* d, const u8* s) {
        const Reg src = V::Load(s);
        if constexpr (!SourceAlphaIgnored)
            if (transparentSkips && V::MoveMask(V::CmpEq32(V::And(src, alphaMask), zero)) == V::kAllMask)
                return;
        const Reg weight = weightOf(src, s);
        const Reg skip = V::CmpEq32(V::And(weight, low16), skipValue);
        if (V::MoveMask(skip) == V::kAllMask)
            return;
        const Reg dst = V::Load(d);
        const Reg colour = ToTargetOrder<V, Flip>(src);
        const Reg weightLo = V::UnpackLo32(weight, weight);
        const Reg weightHi = V::UnpackHi32(weight, weight);
        Reg termLo = V::Mul16Lo(V::UnpackLo8(colour, zero), V::Spread13(weightLo));
        Reg termHi = V::Mul16Lo(V::UnpackHi8(colour, zero), V::Spread13(weightHi));
        if constexpr (Tinted)
        {
            // (term * tint) >> 8 kept to 16 bits, from the product's two halves.
            termLo = V::Or(V::template Sll16<8>(V::Mul16Hi(termLo, tint)),
                           V::template Srl16<8>(V::Mul16Lo(termLo, tint)));
            termHi = V::Or(V::template Sll16<8>(V::Mul16Hi(termHi, tint)),
                           V::template Srl16<8>(V::Mul16Lo(termHi, tint)));
        }
        const Reg outLo = V::template Srl16<8>(
            V::Add16(V::Mul16Lo(V::UnpackLo8(dst, zero), V::Spread02(weightLo)), termLo));
        const Reg outHi = V::template Srl16<8>(
            V::Add16(V::Mul16Lo(V::UnpackHi8(dst, zero), V::Spread02(weightHi)), termHi));
        V::Store(d, Merge<V>(dst, V::PackUs16(outLo, outHi), skip));
    };
    EachRow<V, 4>(job, step);
}

template <class V, bool Flip, bool Tinted, bool Opaque>
void Rows24(const CCBlitJob& job)
{
    using Reg = typename V::Reg;
    const Reg zero = V::Zero();
    const Reg tint = TintLanes<V, Flip>(job);
    const Reg alpha = V::Set16(job.alpha);
    const Reg inverse = V::Set16(static_cast<u16>(255 - job.alpha));
    const auto step = [&](u8* d, const u8* s) {
        const Reg colour = ToTargetOrder<V, Flip>(V::Expand24(s));
        const Reg dst = V::Load(d);
        if constexpr (Opaque && !Tinted)
        {
            V::Store(d, Merge<V>(dst, colour, zero));
        }
        else
        {
            Reg lo = V::UnpackLo8(colour, zero);
            Reg hi = V::UnpackHi8(colour, zero);
            if constexpr (Tinted)
            {
                lo = V::template Srl16<8>(V::Mul16Lo(lo, tint));
                hi = V::template Srl16<8>(V::Mul16Lo(hi, tint));
            }
            if constexpr (!Opaque)
            {
                lo = V::template Srl16<8>(
                    V::Add16(V::Mul16Lo(V::UnpackLo8(dst, zero), inverse), V::Mul16Lo(lo, alpha)));
                hi = V::template Srl16<8>(
                    V::Add16(V::Mul16Lo(V::UnpackHi8(dst, zero), inverse), V::Mul16Lo(hi, alpha)));
            }
            V::Store(d, Merge<V>(dst, V::PackUs16(lo, hi), zero));
        }
    };
    EachRow<V, 3>(job, step);
}

template <class V, bool Flip>
void RunOriented(const CCBlitJob& job)
{
    const bool full = job.alpha == 255;
    if (job.source24)
    {
        if (job.tinted)
            full ? Rows24<V, Flip, true, true>(job) : Rows24<V, Flip, true, false>(job);
        else
            full ? Rows24<V, Flip, false, true>(job) : Rows24<V, Flip, false, false>(job);
    }
    else if (full && !job.tinted)
        PlainRows32<V, Flip>(job);
    else if (job.tinted)
        job.ignoreSourceAlpha ? GeneralRows32<V, Flip, true, true>(job) : GeneralRows32<V, Flip, true, false>(job);
    else
        job.ignoreSourceAlpha ? GeneralRows32<V, Flip, false, true>(job) : GeneralRows32<V, Flip, false, false>(job);
}

template <class V>
void Run(const CCBlitJob& job)
{
    job.targetFlipped ? RunOriented<V, true>(job) : RunOriented<V, false>(job);
}

} // namespace CCBlitVector
