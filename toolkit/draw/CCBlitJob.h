#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/core/CCTypes.h"

class CCBitmap;
struct CCPoint;
struct CCRect;

// One call of CCBitmap::Blit resolved to row pointers and per-call constants, so that
// every kernel runs the same rows without touching the bitmaps.
struct CCBlitJob
{
    u8* target = nullptr; // first target pixel of the top row
    std::ptrdiff_t targetStep = 0;
    const u8* source = nullptr;
    std::ptrdiff_t sourceStep = 0;
    i32 width = 0;
    i32 height = 0;
    u8 alpha = 255;
    u8 tint[3] = {0, 0, 0}; // R, G, B
    bool tinted = false;
    bool targetFlipped = false;
    bool source24 = false;
    bool premultiplied = true;
    bool ignoreSourceAlpha = false;
    bool ignoreGlobalAlpha = false;
    // For the general 32-bit case: source alpha -> (255 - effective alpha) | multiplier << 16,
    // where the multiplier is what a source byte is scaled by before the high byte is taken.
    const u32* weights = nullptr;
};

// The same preconditions as CCBitmap::Blit.
CCBlitJob CCMakeBlitJob(CCBitmap* target, const CCBitmap* source, const CCRect& targetRect,
                        const CCPoint& sourcePoint, u8 alpha, const u8 tint[3]);

using CCBlitKernel = void (*)(const CCBlitJob& job);

// The reference rules, pixel by pixel; every other kernel gives the same bytes.
void CCBlitScalar(const CCBlitJob& job);
// The reference rules on one span of a row.
void CCBlitScalarSpan(const CCBlitJob& job, u8* d, const u8* s, i32 width);

struct CCBlitKernelInfo
{
    const char* name;
    CCBlitKernel run;
};

// Every kernel this processor can run, the reference first and the widest last.
std::vector<CCBlitKernelInfo> CCAvailableBlitKernels();

// The kernel CCBitmap::Blit runs from now on (nullptr: the widest); returns the one it ran
// before. Lets a whole page drawn by the fast kernels be compared with the reference.
CCBlitKernel CCSetBlitKernel(CCBlitKernel kernel);

#if defined(__x86_64__)
// The baseline, AVX2 and AVX-512 kernels.
void CCBlitSse2(const CCBlitJob& job);
void CCBlitAvx2(const CCBlitJob& job);
void CCBlitAvx512(const CCBlitJob& job);
#endif
