#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts a program from an argument vector, never through a shell, so every
// argument reaches it as it is whatever characters it holds. The child's
// standard input is /dev/null, no descriptor above 2 is inherited, and every
// signal starts at its default handling with none blocked.
// searchPath: look the program up on PATH (else it is a path). The process id,
// or -1 when the program could not be started.
pid_t SpawnProcess(const std::string& program, const std::vector<std::string>& arguments, bool searchPath);

// Waits for the child to end (or only looks, when block is false). True when
// it has ended or cannot be waited for (reaped elsewhere); *failed, when
// given, tells whether the wait itself failed.
bool WaitForProcess(pid_t pid, bool block, bool* failed = nullptr);
