#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

// The peer of every full redraw: copying one 640 x 480 frame of 32-bit pixels.
class FrameMemcpy
{
public:
    static constexpr std::size_t kBytes = std::size_t{640} * 480 * 4;

    void operator()()
    {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
    }

private:
    std::vector<unsigned char> from = std::vector<unsigned char>(kBytes, 0x5A);
    std::vector<unsigned char> to = std::vector<unsigned char>(kBytes);
};

// A full redraw of the page, whichever view it shows, takes at most this many frame copies.
constexpr double kFullRedrawTarget = 6.0;
