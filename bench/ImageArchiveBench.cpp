#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ResourceCipher.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"

namespace
{
const u32 kIds[] = {200, 128, 131, 132, 133, 134, 129, 172, 206, 207, 208, 402, 401, 400,
                    170, 171, 135, 136, 137, 138, 139, 140, 141, 144, 150, 213, 142, 143,
                    145, 146, 211, 212, 214, 148, 149, 147, 160, 161, 209, 210};

// Loading every image of the page from the built archive, deciphering each blob.
void LoadWholeArchive(benchmark::State& state)
{
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
    CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
    CCInitToolkit();
    for (auto _ : state)
    {
        CCBitmapCache* cache = CCGetBitmapCache();
        for (u32 id : kIds)
            benchmark::DoNotOptimize(cache->GetBitmap(id, 1));
        cache->ReleaseAll();
    }
    CCExitToolkit();
}
BENCHMARK(LoadWholeArchive)->Unit(benchmark::kMillisecond);

// The per-blob key schedule alone (521 block encipherings).
void DecipherOneSmallBlob(benchmark::State& state)
{
    std::vector<u32> blob(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecipherResourceData(0, 136, blob.data(), 64));
}
BENCHMARK(DecipherOneSmallBlob);

// Deciphering throughput on the page background's size.
void DecipherBackground(benchmark::State& state)
{
    std::vector<u32> blob(640 * 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecipherResourceData(0, 200, blob.data(), u32(blob.size() * 4)));
    state.SetBytesProcessed(i64(state.iterations()) * i64(blob.size() * 4));
}
BENCHMARK(DecipherBackground)->Unit(benchmark::kMillisecond);
} // namespace
