// The host component's paint: the 640 x 480 offscreen (R, G, B, X) copied row by
// row into the window image as opaque B, G, R, A pixels, against memcpy of the
// same frame. The ratio counter is the copy's time over memcpy's, both measured
// in the same iterations; it stays within 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "editor/app/OffscreenCopy.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
constexpr u32 kWidth = 640;
constexpr u32 kHeight = 480;
constexpr std::ptrdiff_t kImageRowBytes = 4 * kWidth;

struct Frame
{
    Frame() : offscreen(kWidth, kHeight), image(static_cast<size_t>(kImageRowBytes) * kHeight)
    {
        CCBitmap& pixels = *offscreen.GetTarget();
        for (u32 y = 0; y < kHeight; ++y)
        {
            u8* row = pixels.ImageRow(y);
            for (u32 x = 0; x < 4 * kWidth; ++x)
                row[x] = static_cast<u8>(x * 13 + y);
        }
    }
    void Copy() { CopyOffscreenRows(*offscreen.GetTarget(), image.data(), kImageRowBytes, kWidth, kHeight); }
    void Memcpy() { std::memcpy(image.data(), offscreen.GetTarget()->pixels.get(), image.size()); }

    CCDrawContext offscreen;
    std::vector<u8> image;
};

void BM_HostPaintCopy(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state)
    {
        frame.Copy();
        benchmark::DoNotOptimize(frame.image.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_HostPaintMemcpyOfOneFrame(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state)
    {
        frame.Memcpy();
        benchmark::DoNotOptimize(frame.image.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_HostPaintCopyOverMemcpy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Frame frame;
    Clock::duration copying{};
    Clock::duration copyingBytes{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        frame.Copy();
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        frame.Memcpy();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        copying += middle - start;
        copyingBytes += end - middle;
    }
    state.counters["ratio"] = static_cast<double>(copying.count()) / static_cast<double>(copyingBytes.count());
}
} // namespace

BENCHMARK(BM_HostPaintCopy);
BENCHMARK(BM_HostPaintMemcpyOfOneFrame);
BENCHMARK(BM_HostPaintCopyOverMemcpy);
