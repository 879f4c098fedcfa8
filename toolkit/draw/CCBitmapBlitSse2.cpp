/*
 * Gives the shared vector blit template its SSE2 operations, four 32-bit pixels per 128-bit
 * register. With no masked loads, SwapRB and Gather are made from shifts, masks and scalar reads.
 * Expand24 assembles each pixel with a 4-byte copy.
 */
#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstring>

#include "toolkit/draw/CCBlitVectorKernel.h"

// Every x86-64 processor has SSE2: this kernel needs no run-time check.
namespace
{

struct Sse2
{
    using Reg = __m128i;
    // Four 4-byte pixels fill one 16-byte register.
    static constexpr i32 kPixels = 4;
    // Expand24 reads one byte past its four pixels.
    static constexpr i32 kExpand24Span = 5;
    // movemask of a 128-bit register yields 16 bits.
    static constexpr int kAllMask = 0xFFFF;
    // Without masked loads, the template cannot read partial blocks through this kernel.
    static constexpr bool kMaskedLoads = false;

    static Reg Load(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(u8* p, Reg x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }
    static Reg Zero() { return _mm_setzero_si128(); }
    static Reg Set32(u32 v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static Reg Set16(u16 v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static Reg Set16x4(u16 a, u16 b, u16 c, u16 d)
    {
        // The four values repeat in each 64-bit half, one pixel's widened channels.
        return _mm_set1_epi64x(static_cast<long long>(u64{a} | u64{b} << 16 | u64{c} << 32 | u64{d} << 48));
    }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
    static Reg Add8(Reg a, Reg b) { return _mm_add_epi8(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Mul16Lo(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg Mul16Hi(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    template <int N>
    static Reg Srl16(Reg a)
    {
        return _mm_srli_epi16(a, N);
    }
    template <int N>
    static Reg Sll16(Reg a)
    {
        return _mm_slli_epi16(a, N);
    }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg UnpackLo32(Reg a, Reg b) { return _mm_unpacklo_epi32(a, b); }
    static Reg UnpackHi32(Reg a, Reg b) { return _mm_unpackhi_epi32(a, b); }
    static Reg PackUs16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
    static Reg CmpEq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
    static int MoveMask(Reg a) { return _mm_movemask_epi8(a); }
    static Reg Broadcast3(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static Reg Spread02(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xA0), 0xA0); }
    static Reg Spread13(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xF5), 0xF5); }
    static Reg SwapRB(Reg x)
    {
        const Reg red = Set32(0x00FF0000u);
        // The mask keeps bytes 1 and 3. The left shift moves byte 0 into byte 2, and the right
        // shift moves byte 2 into byte 0.
        return Or(And(x, Set32(0xFF00FF00u)), Or(And(_mm_slli_epi32(x, 16), red), _mm_srli_epi32(And(x, red), 16)));
    }
    static Reg Gather(const u32* table, Reg, const u8* s)
    {
        // Byte 3 of each of the four pixels is read straight from source memory, so the register
        // argument is unused.
        return _mm_setr_epi32(static_cast<int>(table[s[3]]), static_cast<int>(table[s[7]]),
                              static_cast<int>(table[s[11]]), static_cast<int>(table[s[15]]));
    }
    static Reg Expand24(const u8* s)
    {
        int w[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&w[k], s + 3 * k, 4);
        return _mm_setr_epi32(w[0], w[1], w[2], w[3]);
    }
};

} // namespace

// The arithmetic is shared with the AVX2 kernel through CCBlitVector::Run.
void CCBlitSse2(const CCBlitJob& job) { CCBlitVector::Run<Sse2>(job); }

#endif
