#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Times our code and its peer alternately inside every iteration, so that both see the same
// machine load; reports our time per call and ratio = ours / peer against its target.
// Registered with repetitions, the reported ratio is the median over them.
template <class Ours, class Peer>
void MeasureAgainstPeer(benchmark::State& state, double target, int callsPerSample, Ours&& ours, Peer&& peer)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        for (int k = 0; k < callsPerSample; ++k)
            ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int k = 0; k < callsPerSample; ++k)
            peer();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += o;
        peerSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    state.counters["ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0;
    state.counters["target"] = target;
    state.counters["calls"] = callsPerSample;
}

constexpr int kRepetitions = 9;
