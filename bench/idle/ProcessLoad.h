#pragma once

#include <sys/types.h>

// What a process has cost so far, read from /proc: the voluntary context switches of
// all its threads now running (each is a wake-up from a sleep), the CPU ticks (user +
// system) of the whole process, and the scheduler's own count of the time its threads
// now running have been on a CPU. A program at rest costs a few ticks in half a minute,
// too few to compare two states by; the scheduler counts in nanoseconds.
struct ProcessLoad
{
    unsigned long long wakeUps = 0;
    unsigned long long cpuTicks = 0;
    unsigned long long cpuNanoseconds = 0;

    // Throws std::runtime_error when the process is gone.
    static ProcessLoad Of(pid_t pid);
};
