/*
 * Compares every blit kernel against the scalar reference. Each case is run through CCBlitScalar,
 * then through each kernel from CCAvailableBlitKernels, then through CCBitmap::Blit, each time
 * starting from the same target bytes. Every run must leave exactly the reference's buffer.
 * MakeCase builds random sources, targets, rects, alphas, tints and flags, and records them in
 * text for the failure message. A second test sweeps all 256 source alphas against every context
 * alpha from 1 to 255. A third checks that the reference is listed first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBlitJob.h"

namespace
{

void MakeSource(CCBitmap& source, u32 w, u32 h, bool alpha)
{
    source.Reset();
    source.hasAlpha = alpha ? 1 : 0;
    source.width = w;
    source.height = h;
    // The buffer is left uninitialized here because FillSource writes every byte.
    source.pixels.reset(new u8[source.BufferBytes()]);
    source.valid = 1;
}

// Source alphas come in runs so that whole blocks of every kind appear.
void FillSource(CCBitmap& source, std::mt19937& random)
{
    const std::size_t bytes = source.BufferBytes();
    for (std::size_t i = 0; i < bytes; ++i)
        source.pixels[i] = static_cast<u8>(random());
    if (!source.hasAlpha)
        return;
    // Modes 0 to 2 give the whole image a single alpha kind: transparent, opaque or random. Mode 3
    // picks a kind for each run, so runs of 1 to 24 pixels mix the kinds.
    const u32 mode = random() % 4;
    // Starting at byte 3 and stepping 4 visits only the alpha bytes.
    for (std::size_t i = 3; i < bytes;)
    {
        const u32 kind = mode < 3 ? mode : random() % 3;
        const std::size_t run = 1 + random() % 24;
        for (std::size_t k = 0; k < run && i < bytes; ++k, i += 4)
            source.pixels[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<u8>(random());
    }
}

struct Case
{
    CCBitmap source;
    CCBitmap target;
    CCRect rect{0, 0, 0, 0};
    CCPoint from{0, 0};
    u8 alpha = 255;
    u8 tint[3] = {0, 0, 0};
    std::string text;
};

void MakeCase(Case& c, std::mt19937& random)
{
    // The range is inclusive: pick(1, 70) yields 1 to 70.
    auto pick = [&](u32 low, u32 high) { return low + random() % (high - low + 1); };
    const u32 sw = pick(1, 70), sh = pick(1, 70);
    MakeSource(c.source, sw, sh, random() % 3 != 0);
    FillSource(c.source, random);
    c.source.premultiplied = random() % 2;
    c.source.ignoreSourceAlpha = random() % 4 == 0;
    c.source.ignoreGlobalAlpha = random() % 4 == 0;

    // The rect fits inside the source from its starting point and inside a target up to 8 pixels
    // larger, so these cases never need clipping.
    const u32 w = pick(1, sw), h = pick(1, sh);
    const u32 fromX = pick(0, sw - w), fromY = pick(0, sh - h);
    const u32 tw = w + pick(0, 8), th = h + pick(0, 8);
    c.target.Create(tw, th);
    c.target.flipped = random() % 2;
    for (std::size_t i = 0; i < c.target.BufferBytes(); ++i)
        c.target.pixels[i] = static_cast<u8>(random());
    const i32 left = static_cast<i32>(pick(0, tw - w)), top = static_cast<i32>(pick(0, th - h));
    c.rect = {left, top, left + static_cast<i32>(w), top + static_cast<i32>(h)};
    c.from = {static_cast<i32>(fromX), static_cast<i32>(fromY)};

    const u32 alphaKind = random() % 4;
    // A quarter of the cases use 255, a quarter 128, and the rest 1 to 255. The context alpha is
    // never 0.
    c.alpha = alphaKind == 0 ? 255 : alphaKind == 1 ? 128 : static_cast<u8>(pick(1, 255));
    const u32 tintKind = random() % 4;
    for (u8& t : c.tint)
        t = tintKind == 0 ? 0 : tintKind == 1 ? 255 : static_cast<u8>(random());

    c.text = std::to_string(sw) + "x" + std::to_string(sh) + (c.source.hasAlpha ? " 32-bit" : " 24-bit") +
             " rect " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(left) + "," +
             std::to_string(top) + " from " + std::to_string(fromX) + "," + std::to_string(fromY) + " target " +
             std::to_string(tw) + "x" + std::to_string(th) + (c.target.flipped ? " flipped" : "") + " alpha " +
             std::to_string(c.alpha) + " tint " + std::to_string(c.tint[0]) + "," + std::to_string(c.tint[1]) + "," +
             std::to_string(c.tint[2]) + " premultiplied " + std::to_string(c.source.premultiplied) +
             " ignoreSourceAlpha " + std::to_string(c.source.ignoreSourceAlpha) + " ignoreGlobalAlpha " +
             std::to_string(c.source.ignoreGlobalAlpha);
}

std::vector<u8> Bytes(const CCBitmap& b) { return {b.pixels.get(), b.pixels.get() + b.BufferBytes()}; }

void Restore(CCBitmap& target, const std::vector<u8>& bytes) { std::memcpy(target.pixels.get(), bytes.data(), bytes.size()); }

// Runs every kernel on the case's target and expects the reference's bytes everywhere.
void ExpectKernelsAgree(Case& c)
{
    // The starting bytes are kept so each run can be restored to them. A job is built fresh for
    // each kernel, so no run reuses another's job.
    const std::vector<u8> before = Bytes(c.target);
    const CCBlitJob job = CCMakeBlitJob(&c.target, &c.source, c.rect, c.from, c.alpha, c.tint);
    CCBlitScalar(job);
    const std::vector<u8> expected = Bytes(c.target);
    for (const CCBlitKernelInfo& kernel : CCAvailableBlitKernels())
    {
        Restore(c.target, before);
        kernel.run(CCMakeBlitJob(&c.target, &c.source, c.rect, c.from, c.alpha, c.tint));
        ASSERT_EQ(Bytes(c.target), expected) << kernel.name << ": " << c.text;
    }
    Restore(c.target, before);
    CCBitmap::Blit(&c.target, &c.source, c.rect, c.from, c.alpha, c.tint);
    ASSERT_EQ(Bytes(c.target), expected) << "Blit: " << c.text;
}

} // namespace

TEST(BlitKernels, EveryKernelGivesTheReferenceBytesOnRandomCases)
{
    // The fixed seed makes a failing case reproducible. The loop stops at the first fatal failure
    // instead of reporting up to 3000.
    std::mt19937 random(20261214);
    for (int i = 0; i < 3000; ++i)
    {
        Case c;
        MakeCase(c, random);
        ExpectKernelsAgree(c);
        if (HasFatalFailure())
            return;
    }
}

TEST(BlitKernels, EveryKernelGivesTheReferenceBytesForEverySourceAlphaAndContextAlpha)
{
    struct Kind
    {
        u8 premultiplied, ignoreGlobalAlpha;
        u8 tint[3];
    } kinds[] = {
        {1, 0, {0, 0, 0}}, {0, 0, {0, 0, 0}}, {1, 1, {0, 0, 0}}, {0, 1, {0, 0, 0}},
        {1, 0, {230, 226, 175}}, {0, 0, {255, 255, 255}}, {1, 1, {1, 128, 254}},
    };
    std::mt19937 random(7);
    for (const Kind& kind : kinds)
        for (u32 alpha = 1; alpha < 256; ++alpha)
        {
            Case c;
            // 256 × 2 pixels with alpha x cast to u8: each row holds every alpha from 0 to 255
            // once.
            MakeSource(c.source, 256, 2, true);
            for (u32 x = 0; x < 256 * 2; ++x)
            {
                u8* p = c.source.pixels.get() + 4 * x;
                p[0] = static_cast<u8>(random());
                p[1] = static_cast<u8>(random());
                p[2] = static_cast<u8>(random());
                p[3] = static_cast<u8>(x);
            }
            c.source.premultiplied = kind.premultiplied;
            c.source.ignoreGlobalAlpha = kind.ignoreGlobalAlpha;
            // The target matches the source size and the rect covers it whole, so every source
            // alpha is blended.
            c.target.Create(256, 2);
            c.target.flipped = 1;
            for (std::size_t i = 0; i < c.target.BufferBytes(); ++i)
                c.target.pixels[i] = static_cast<u8>(random());
            c.rect = {0, 0, 256, 2};
            c.alpha = static_cast<u8>(alpha);
            std::memcpy(c.tint, kind.tint, 3);
            c.text = "alpha " + std::to_string(alpha) + " premultiplied " + std::to_string(kind.premultiplied) +
                     " ignoreGlobalAlpha " + std::to_string(kind.ignoreGlobalAlpha) + " tint " +
                     std::to_string(kind.tint[0]);
            ExpectKernelsAgree(c);
            if (HasFatalFailure())
                return;
        }
}

// The reference kernel must exist and be listed first; the other kernels are compared against it.
TEST(BlitKernels, TheReferenceIsAlwaysThereAndComesFirst)
{
    const std::vector<CCBlitKernelInfo> kernels = CCAvailableBlitKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_STREQ(kernels.front().name, "scalar");
}
