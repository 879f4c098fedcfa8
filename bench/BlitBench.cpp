/*
 * Times CCBitmap::Blit against pixman's OVER composite on the same premultiplied 32-bit source at
 * three source sizes, and separately times full-frame 24-bit and tinted blits and a plain frame
 * copy. BlitAgainstPixman fills one source and makes two identical 640 x 480 targets, one for each
 * side. It wraps the pixman side's buffers in a PixmanPeer, and MeasureAgainstPeer then runs both
 * sides alternately and reports the ratio of their times. The pixman images borrow the bitmaps'
 * pixel memory, so the peer has to be destroyed before the bitmaps it wraps.
 */
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

#include "FrameMemcpy.h"
#include "PeerRatio.h"
#include "toolkit/draw/CCBitmap.h"

// The blit against pixman's OVER on the same premultiplied bytes (a8r8g8b8), same sizes.
namespace
{

constexpr u32 kFrameWidth = 640;
constexpr u32 kFrameHeight = 480;

enum class Alphas
{
    opaque,
    mixed
};

void FillSource32(CCBitmap& source, u32 w, u32 h, Alphas alphas)
{
    source.Create(w, h);
    source.premultiplied = 1;
    for (u32 y = 0; y < h; ++y)
    {
        u8* p = source.ImageRow(y);
        for (u32 x = 0; x < w; ++x, p += 4)
        {
            // With mixed alphas the pattern gives transparent, half and opaque pixels: x=0, y=0
            // gives 0%3 = 0, so alpha 0; x=5, y=0 gives 35%3 = 2 and x%5 = 0, so 128; x=1, y=0
            // gives 7%3 = 1, so 255.
            const u8 a = alphas == Alphas::opaque ? 255 : static_cast<u8>((x * 7 + y) % 3 == 0 ? 0 : (x % 5 == 0 ? 128 : 255));
            // Each colour byte is scaled by a/255, so it never exceeds alpha, as premultiplied
            // data needs; for x=5 and a=128 this byte is 5*128/255 = 2.
            p[0] = static_cast<u8>((x & 255) * a / 255);
            p[1] = static_cast<u8>((y & 255) * a / 255);
            p[2] = static_cast<u8>(a / 2);
            p[3] = a;
        }
    }
}

// Builds a 24-bit source by hand rather than through Create: hasAlpha is cleared and a buffer of
// BufferBytes() is filled with the low byte of i*31.
void FillSource24(CCBitmap& source, u32 w, u32 h)
{
    source.Reset();
    source.hasAlpha = 0;
    source.width = w;
    source.height = h;
    source.pixels.reset(new u8[source.BufferBytes()]);
    for (std::size_t i = 0; i < source.BufferBytes(); ++i)
        source.pixels[i] = static_cast<u8>(i * 31);
    source.valid = 1;
}

void MakeTarget(CCBitmap& target)
{
    target.Create(kFrameWidth, kFrameHeight);
    target.flipped = 1;
    target.ignoreSourceAlpha = 1;
}

// pixman images over our own buffers, released with the peer.
struct PixmanPeer
{
    // The stride is width * 4 bytes, so each bitmap's rows are taken as packed back to back.
    PixmanPeer(CCBitmap& source, CCBitmap& target, int maskAlpha)
        : width(static_cast<int>(source.width)), height(static_cast<int>(source.height))
    {
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, reinterpret_cast<uint32_t*>(source.pixels.get()),
                                       width * 4);
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(target.width), static_cast<int>(target.height),
                                       reinterpret_cast<uint32_t*>(target.pixels.get()),
                                       static_cast<int>(target.width) * 4);
        // A negative maskAlpha means no mask, and the composite is plain OVER. A value from 0 to
        // 255 becomes a solid mask that scales the source like the blit's context alpha; 128 * 257
        // = 32896 of 65535.
        if (maskAlpha >= 0)
        {
            const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(maskAlpha * 257)};
            mask = pixman_image_create_solid_fill(&colour);
        }
    }
    // Only the pixman images are released, because the pixel memory stays with the CCBitmaps.
    // BlitAgainstPixman therefore declares the peer after both bitmaps, so the peer is destroyed
    // first.
    ~PixmanPeer()
    {
        pixman_image_unref(src);
        pixman_image_unref(dst);
        if (mask)
            pixman_image_unref(mask);
    }
    // A copy would unref the same images twice.
    PixmanPeer(const PixmanPeer&) = delete;
    PixmanPeer& operator=(const PixmanPeer&) = delete;

    void operator()() const
    {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, width, height);
    }

    int width, height;
    pixman_image_t* src = nullptr;
    pixman_image_t* dst = nullptr;
    pixman_image_t* mask = nullptr;
};

// Small sources are blitted many times per sample, so that the clock's cost does not count.
int CallsFor(u32 w, u32 h) { return w * h >= 100000 ? 1 : 64; }

// Width and height come from the benchmark's two arguments. 640 x 480 is 307200 pixels and one
// call per sample; 32 x 34 is 1088 pixels and 64 calls. The bytes reported are calls times w * h *
// 4.
void BlitAgainstPixman(benchmark::State& state, Alphas alphas, u8 alpha, double target)
{
    const u32 w = static_cast<u32>(state.range(0)), h = static_cast<u32>(state.range(1));
    CCBitmap source;
    FillSource32(source, w, h, alphas);
    CCBitmap ours;
    MakeTarget(ours);
    CCBitmap theirs;
    MakeTarget(theirs);
    // Alpha 255 maps to no mask and any other alpha to a solid mask, so both sides apply the same
    // constant alpha.
    PixmanPeer pixman(source, theirs, alpha == 255 ? -1 : alpha);
    const CCRect rect{0, 0, static_cast<i32>(w), static_cast<i32>(h)};
    MeasureAgainstPeer(
        state, target, CallsFor(w, h),
        [&] {
            CCBitmap::Blit(&ours, &source, rect, {0, 0}, alpha, nullptr);
            benchmark::DoNotOptimize(ours.pixels.get());
        },
        pixman);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CallsFor(w, h) * w * h * 4);
}

// The last argument only becomes the 'target' counter beside 'ratio'; a run that exceeds it still
// completes.
void BM_BlitOpaqueOverVsPixman(benchmark::State& state) { BlitAgainstPixman(state, Alphas::opaque, 255, 0.8); }
void BM_BlitMixedAlphaVsPixman(benchmark::State& state) { BlitAgainstPixman(state, Alphas::mixed, 255, 1.0); }
void BM_BlitContextAlpha128VsPixmanSolidMask(benchmark::State& state)
{
    BlitAgainstPixman(state, Alphas::mixed, 128, 1.5);
}

// Times full-frame blits with the library's own clock. The rect covers the whole frame, so the
// source must be at least kFrameWidth x kFrameHeight.
void RunBlit(benchmark::State& state, CCBitmap& source, u8 alpha, const u8 tint[3])
{
    CCBitmap target;
    MakeTarget(target);
    for (auto _ : state)
    {
        CCBitmap::Blit(&target, &source, {0, 0, static_cast<i32>(kFrameWidth), static_cast<i32>(kFrameHeight)}, {0, 0},
                       alpha, tint);
        benchmark::DoNotOptimize(target.pixels.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameWidth * kFrameHeight * 4);
}

const u8 kNoTint[3] = {0, 0, 0};
const u8 kHoverTint[3] = {230, 226, 175};

void BM_Blit24(benchmark::State& state)
{
    CCBitmap source;
    FillSource24(source, kFrameWidth, kFrameHeight);
    RunBlit(state, source, 255, kNoTint);
}

void BM_Blit32Tinted(benchmark::State& state)
{
    CCBitmap source;
    FillSource32(source, kFrameWidth, kFrameHeight, Alphas::mixed);
    RunBlit(state, source, 255, kHoverTint);
}

// The frame copy on its own, beside the absolute times of the two above.
void BM_MemcpyOfOneFrame(benchmark::State& state)
{
    FrameMemcpy copy;
    for (auto _ : state)
    {
        copy();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FrameMemcpy::kBytes));
}

// With manual time the reported time is our side's alone, as MeasureAgainstPeer sets it; the nine
// repetitions report only their aggregates.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({640, 480})->Args({32, 34})->Args({100, 34});
    b->UseManualTime()->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_BlitOpaqueOverVsPixman)->Apply(Sizes);
BENCHMARK(BM_BlitMixedAlphaVsPixman)->Apply(Sizes);
BENCHMARK(BM_BlitContextAlpha128VsPixmanSolidMask)->Apply(Sizes);
BENCHMARK(BM_Blit24);
BENCHMARK(BM_Blit32Tinted);
BENCHMARK(BM_MemcpyOfOneFrame);
