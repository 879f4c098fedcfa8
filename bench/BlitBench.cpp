#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "toolkit/draw/CCBitmap.h"

namespace
{

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 480;

// A premultiplied source with a spread of alphas: transparent, opaque and blended pixels.
void FillSource32(CCBitmap& source)
{
    source.Create(kWidth, kHeight);
    source.premultiplied = 1;
    for (u32 y = 0; y < kHeight; ++y)
    {
        u8* p = source.ImageRow(y);
        for (u32 x = 0; x < kWidth; ++x, p += 4)
        {
            const u8 a = static_cast<u8>((x * 7 + y) % 3 == 0 ? 0 : (x % 5 == 0 ? 128 : 255));
            p[0] = static_cast<u8>((x & 255) * a / 255);
            p[1] = static_cast<u8>((y & 255) * a / 255);
            p[2] = static_cast<u8>(a / 2);
            p[3] = a;
        }
    }
}

void FillSource24(CCBitmap& source)
{
    source.Reset();
    source.hasAlpha = 0;
    source.width = kWidth;
    source.height = kHeight;
    source.pixels.reset(new u8[source.BufferBytes()]);
    for (std::size_t i = 0; i < source.BufferBytes(); ++i)
        source.pixels[i] = static_cast<u8>(i * 31);
    source.valid = 1;
}

void MakeTarget(CCBitmap& target)
{
    target.Create(kWidth, kHeight);
    target.flipped = 1;
    target.ignoreSourceAlpha = 1;
}

void RunBlit(benchmark::State& state, CCBitmap& source, u8 alpha, const u8 tint[3])
{
    CCBitmap target;
    MakeTarget(target);
    for (auto _ : state)
    {
        CCBitmap::Blit(&target, &source, {0, 0, static_cast<i32>(kWidth), static_cast<i32>(kHeight)}, {0, 0}, alpha,
                       tint);
        benchmark::DoNotOptimize(target.pixels.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

const u8 kNoTint[3] = {0, 0, 0};
const u8 kHoverTint[3] = {230, 226, 175};

void BM_Blit32WithAlpha(benchmark::State& state)
{
    CCBitmap source;
    FillSource32(source);
    RunBlit(state, source, 255, kNoTint);
}

void BM_Blit32AtContextAlpha(benchmark::State& state)
{
    CCBitmap source;
    FillSource32(source);
    RunBlit(state, source, 128, kNoTint);
}

void BM_Blit24(benchmark::State& state)
{
    CCBitmap source;
    FillSource24(source);
    RunBlit(state, source, 255, kNoTint);
}

void BM_Blit32Tinted(benchmark::State& state)
{
    CCBitmap source;
    FillSource32(source);
    RunBlit(state, source, 255, kHoverTint);
}

void BM_MemcpyOfTheSameBytes(benchmark::State& state)
{
    std::vector<u8> from(std::size_t{kWidth} * kHeight * 4, 0x7F);
    std::vector<u8> to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
}

} // namespace

BENCHMARK(BM_Blit32WithAlpha);
BENCHMARK(BM_Blit32AtContextAlpha);
BENCHMARK(BM_Blit24);
BENCHMARK(BM_Blit32Tinted);
BENCHMARK(BM_MemcpyOfTheSameBytes);
