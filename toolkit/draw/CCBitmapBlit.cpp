/*
 * Builds a CCBlitJob from two bitmaps: row pointers, signed row steps, flags and, when needed, a
 * per-alpha weight table. It then hands the job to the fastest kernel this processor supports. The
 * kernel sits in an atomic that CCSetBlitKernel can swap, and Blit reads it on every call.
 */
#include <array>
#include <atomic>

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCBlitJob.h"

namespace
{

// n / d == (n * kReciprocal[d]) >> 24 for every n below 65536 and d from 1 to 255: the
// rounding error stays under 1/256, below the 1/d gap to the next integer.
constexpr std::array<u64, 256> MakeReciprocals()
{
    std::array<u64, 256> r{};
    for (u32 d = 1; d < 256; ++d)
        r[d] = (u64{1} << 24) / d + 1;
    return r;
}
constexpr std::array<u64, 256> kReciprocal = MakeReciprocals();

struct WeightTable
{
    // No real key exceeds 10 bits, so ~0u marks an empty slot.
    u32 key = ~0u;
    u32 weights[256];
};

// Per source alpha pa: 255 - ea and the multiplier of the source bytes, where ea is the
// effective alpha. A fully effective pixel gets 256, which copies (or tints) the source.
const u32* Weights(u8 alpha, bool ignoreGlobalAlpha, bool scaleByEffective)
{
    // Fades and faded controls interleave a few keys within one redraw; one slot would rebuild on each switch.
    thread_local std::array<WeightTable, 8> tables;
    thread_local std::size_t next = 0;
    // Bits 0-7 hold alpha, bit 8 ignoreGlobalAlpha and bit 9 scaleByEffective.
    const u32 key = u32{alpha} | u32{ignoreGlobalAlpha} << 8 | u32{scaleByEffective} << 9;
    for (WeightTable& cached : tables)
        if (cached.key == key)
            return cached.weights;
    WeightTable& table = tables[next];
    // Round robin: the oldest of the eight slots is rebuilt on a miss.
    next = (next + 1) % tables.size();
    for (u32 pa = 0; pa < 256; ++pa)
    {
        const u32 ea = (pa == 255 && ignoreGlobalAlpha) ? 255 : (pa * alpha) >> 8;
        u32 multiplier = 0;
        if (ea == 255)
            multiplier = 256;
        else if (ea != 0)
            multiplier = scaleByEffective ? static_cast<u32>((u64{ea} * 256 * kReciprocal[pa]) >> 24) : alpha;
        table.weights[pa] = (255 - ea) | multiplier << 16;
    }
    table.key = key;
    return table.weights;
}

CCBlitKernel Fastest()
{
    const std::vector<CCBlitKernelInfo> kernels = CCAvailableBlitKernels();
    // The list is built in rising order of capability, so the last entry is the fastest.
    return kernels.back().run;
}

} // namespace

std::vector<CCBlitKernelInfo> CCAvailableBlitKernels()
{
    // Scalar is always present, so back() is never called on an empty list.
    std::vector<CCBlitKernelInfo> kernels{{"scalar", &CCBlitScalar}};
#if defined(__x86_64__)
    kernels.push_back({"sse2", &CCBlitSse2});
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"avx2", &CCBlitAvx2});
    // The AVX-512 kernel hands most cases to the AVX2 one, so it also requires AVX2.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("bmi2"))
        kernels.push_back({"avx512", &CCBlitAvx512});
#endif
    return kernels;
}

CCBlitJob CCMakeBlitJob(CCBitmap* target, const CCBitmap* source, const CCRect& targetRect,
                        const CCPoint& sourcePoint, u8 alpha, const u8 tint[3])
{
    CCBlitJob job;
    job.width = targetRect.Width();
    job.height = targetRect.Height();
    // An empty rectangle returns with its pointers unset; Blit tests the size before running.
    if (job.width <= 0 || job.height <= 0)
        return job;
    const std::size_t sourcePixelBytes = source->hasAlpha ? 4 : 3;
    // Targets are always 32-bit, so a pixel is 4 bytes; a 24-bit source has 3.
    job.target = target->ImageRow(static_cast<u32>(targetRect.top)) + std::size_t{4} * static_cast<u32>(targetRect.left);
    job.targetStep = target->ImageRowStep();
    job.source = source->ImageRow(static_cast<u32>(sourcePoint.y)) + sourcePixelBytes * static_cast<u32>(sourcePoint.x);
    job.sourceStep = source->ImageRowStep();
    job.alpha = alpha;
    if (tint)
        for (int k = 0; k < 3; ++k)
            job.tint[k] = tint[k];
    job.tinted = (job.tint[0] | job.tint[1] | job.tint[2]) != 0;
    job.targetFlipped = target->flipped != 0;
    job.source24 = !source->hasAlpha;
    job.premultiplied = source->premultiplied != 0;
    job.ignoreSourceAlpha = source->ignoreSourceAlpha != 0;
    job.ignoreGlobalAlpha = source->ignoreGlobalAlpha != 0;
    // Opaque untinted blits and 24-bit sources need no table.
    if (!job.source24 && (alpha != 255 || job.tinted))
        job.weights = Weights(alpha, job.ignoreGlobalAlpha, job.tinted || job.premultiplied);
    return job;
}

namespace
{
std::atomic<CCBlitKernel>& CurrentKernel()
{
    // Initialised once, on first use, under the language's thread-safe static rule.
    static std::atomic<CCBlitKernel> kernel{Fastest()};
    return kernel;
}
} // namespace

CCBlitKernel CCSetBlitKernel(CCBlitKernel kernel)
{
    // Null restores the fastest kernel; the previous kernel is returned so a caller can put it
    // back.
    return CurrentKernel().exchange(kernel != nullptr ? kernel : Fastest());
}

void CCBitmap::Blit(CCBitmap* target, const CCBitmap* source, const CCRect& targetRect, const CCPoint& sourcePoint,
                    u8 alpha, const u8 tint[3])
{
    static std::atomic<CCBlitKernel>& kernel = CurrentKernel();
    const CCBlitJob job = CCMakeBlitJob(target, source, targetRect, sourcePoint, alpha, tint);
    if (job.width > 0 && job.height > 0)
        kernel.load(std::memory_order_relaxed)(job);
}
