#pragma once

#include <sys/types.h>

// What a process has cost so far, read from /proc: the voluntary context switches of
// all its threads now running (each is a wake-up from a sleep) and the CPU ticks
// (user + system) of the whole process.
struct ProcessLoad
{
    unsigned long long wakeUps = 0;
    unsigned long long cpuTicks = 0;

    // Throws std::runtime_error when the process is gone.
    static ProcessLoad Of(pid_t pid);
};
