/*
 * Gives the shared vector blit template its AVX2 operations, eight 32-bit pixels per 256-bit
 * register. Each member maps to one or a few intrinsics. Masked loads let the template finish a
 * row without a scalar tail.
 */
#if defined(__x86_64__)

#include <immintrin.h>

#include "toolkit/draw/CCBlitVectorKernel.h"

// Compiled with -mavx2 and called only where the processor has it. The 256-bit unpacks and
// packs work within each 128-bit half, so lanes come back in the order they were taken.
namespace
{

struct Avx2
{
    using Reg = __m256i;
    static constexpr i32 kPixels = 8;
    // Expand24 reads 16 bytes at the first pixel and at the fifth.
    static constexpr i32 kExpand24Span = 10;
    // movemask of a 256-bit register yields 32 bits, all set when every byte matched.
    static constexpr int kAllMask = -1;
    static constexpr bool kMaskedLoads = true;

    static Reg Load(const u8* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(u8* p, Reg x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
    // Masked-off pixels are neither read nor written, so they may lie past the end of a buffer.
    static Reg FirstPixels(i32 count)
    {
        // Lane i becomes all ones when i < count; for example, count 3 enables lanes 0 to 2.
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    static Reg MaskedLoad(const u8* p, Reg mask)
    {
        // Only the top bit of each 32-bit mask lane decides whether that lane is read.
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
    }
    static void MaskedStore(u8* p, Reg mask, Reg x) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, x); }
    static Reg Zero() { return _mm256_setzero_si256(); }
    static Reg Set32(u32 v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static Reg Set16(u16 v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static Reg Set16x4(u16 a, u16 b, u16 c, u16 d)
    {
        // The four 16-bit values repeat in every 64-bit group, one pixel's channels once its bytes
        // are widened.
        return _mm256_set1_epi64x(static_cast<long long>(u64{a} | u64{b} << 16 | u64{c} << 32 | u64{d} << 48));
    }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    static Reg Add8(Reg a, Reg b) { return _mm256_add_epi8(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Mul16Lo(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg Mul16Hi(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    template <int N>
    static Reg Srl16(Reg a)
    {
        return _mm256_srli_epi16(a, N);
    }
    template <int N>
    static Reg Sll16(Reg a)
    {
        return _mm256_slli_epi16(a, N);
    }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg UnpackLo32(Reg a, Reg b) { return _mm256_unpacklo_epi32(a, b); }
    static Reg UnpackHi32(Reg a, Reg b) { return _mm256_unpackhi_epi32(a, b); }
    static Reg PackUs16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
    static Reg CmpEq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
    static int MoveMask(Reg a) { return _mm256_movemask_epi8(a); }
    // Shuffle 0xFF copies word 3 of each group of four to all four words; after widening, that
    // word is the pixel's byte 3.
    static Reg Broadcast3(Reg a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    // 0xA0 selects words (0, 0, 2, 2) and 0xF5 selects words (1, 1, 3, 3) within each group of
    // four.
    static Reg Spread02(Reg a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xA0), 0xA0); }
    static Reg Spread13(Reg a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xF5), 0xF5); }
    static Reg SwapRB(Reg x)
    {
        // Indices 2, 1, 0, 3 exchange bytes 0 and 2 of every pixel and keep bytes 1 and 3.
        const Reg order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                           10, 9, 8, 11, 14, 13, 12, 15);
        return _mm256_shuffle_epi8(x, order);
    }
    static Reg Gather(const u32* table, Reg src, const u8*)
    {
        // Shifting right by 24 leaves byte 3 of each pixel, 0 to 255, as the index into the
        // 256-entry table; a scale of 4 steps in u32s. The byte pointer is unused here.
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), _mm256_srli_epi32(src, 24), 4);
    }
    static Reg Expand24(const u8* s)
    {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Bytes 12 to 27 hold pixels 4 to 7; the highest byte read, 27, lies in pixel 9, hence a
        // span of 10.
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
        const Reg both = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
        // Each pixel's three bytes land in a 4-byte lane; the -1 indices zero byte 3.
        const Reg spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                            -1, 6, 7, 8, -1, 9, 10, 11, -1);
        return _mm256_shuffle_epi8(both, spread);
    }
};

} // namespace

// All the arithmetic lives in CCBlitVector::Run; this only picks the AVX2 operations.
void CCBlitAvx2(const CCBlitJob& job) { CCBlitVector::Run<Avx2>(job); }

#endif
