#if defined(__x86_64__)

#include <immintrin.h>

#include "toolkit/draw/CCBlitJob.h"

// Compiled with AVX-512 (BW, VL) and BMI2, called only where the processor has them. Byte-masked
// stores keep byte 3 of partly visible blocks and take the ends of rows whole; every case but the
// plain one runs on the AVX2 kernel.
namespace
{

// Each set bit of a pixel mask becomes that pixel's three colour bytes.
__mmask64 ColourBytes(__mmask16 pixels) { return _pdep_u64(pixels, 0x1111111111111111ull) * 7; }

int Word(u32 bytes) { return static_cast<int>(bytes); }

// Colour bytes of the visible pixels; a block visible throughout is written whole, with the
// target's own byte 3 (in dst), which measured faster than a masked store.
void Store(u8* d, __mmask16 visible, __m512i dst, __m512i colour)
{
    if (visible == 0xFFFF)
        _mm512_storeu_si512(d, _mm512_ternarylogic_epi32(_mm512_set1_epi32(static_cast<int>(0xFF000000u)), dst, colour, 0xCA));
    else
        _mm512_mask_storeu_epi8(d, ColourBytes(visible), colour);
}

template <bool Flip>
void PlainRows32(const CCBlitJob& job)
{
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i zero = _mm512_setzero_si512();
    // Byte shuffles, the same in every 128-bit lane: red and blue swapped; the inverse alpha of
    // each pixel in its four 16-bit lanes, for the low and high unpacked halves.
    const __m512i swap = _mm512_set4_epi32(0x0F0C0D0E, 0x0B08090A, 0x07040506, 0x03000102);
    const __m512i spreadLo = _mm512_set4_epi32(Word(0xFF07FF07u), Word(0xFF07FF07u), Word(0xFF03FF03u), Word(0xFF03FF03u));
    const __m512i spreadHi = _mm512_set4_epi32(Word(0xFF0FFF0Fu), Word(0xFF0FFF0Fu), Word(0xFF0BFF0Bu), Word(0xFF0BFF0Bu));
    u8* row = job.target;
    const u8* sourceRow = job.source;
    for (i32 y = 0; y < job.height; ++y, row += job.targetStep, sourceRow += job.sourceStep)
    {
        u8* d = row;
        const u8* s = sourceRow;
        for (i32 i = 0; i < job.width; i += 16, d += 64, s += 64)
        {
            const i32 left = job.width - i;
            const __mmask16 live = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
            const __m512i src = _mm512_maskz_loadu_epi32(live, s);
            const __mmask16 visible = _mm512_mask_test_epi32_mask(live, src, alphaMask);
            if (visible == 0)
                continue;
            const __m512i colour = Flip ? _mm512_shuffle_epi8(src, swap) : src;
            const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(visible, _mm512_and_si512(src, alphaMask), alphaMask);
            if (opaque == visible)
            {
                Store(d, visible, visible == 0xFFFF ? _mm512_loadu_si512(d) : zero, colour);
                continue;
            }
            const __m512i dst = _mm512_maskz_loadu_epi32(visible, d);
            const __m512i inverse = _mm512_ternarylogic_epi32(src, src, src, 0x55);
            const __m512i keptLo = _mm512_srli_epi16(
                _mm512_mullo_epi16(_mm512_unpacklo_epi8(dst, zero), _mm512_shuffle_epi8(inverse, spreadLo)), 8);
            const __m512i keptHi = _mm512_srli_epi16(
                _mm512_mullo_epi16(_mm512_unpackhi_epi8(dst, zero), _mm512_shuffle_epi8(inverse, spreadHi)), 8);
            const __m512i out = _mm512_add_epi8(_mm512_packus_epi16(keptLo, keptHi), colour);
            Store(d, visible, dst, out);
        }
    }
}

} // namespace

void CCBlitAvx512(const CCBlitJob& job)
{
    if (job.source24 || job.alpha != 255 || job.tinted)
        CCBlitAvx2(job);
    else if (job.targetFlipped)
        PlainRows32<true>(job);
    else
        PlainRows32<false>(job);
}

#endif
