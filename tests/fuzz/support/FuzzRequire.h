#pragma once

#include <cstdio>
#include <cstdlib>

// A promise of the code under test that this input broke: say which and stop,
// so that libFuzzer keeps the input as a crash.
inline void FuzzRequire(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}
