#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/FileDescriptor.h"

// A program started from an argument vector (never a shell) and ended when this
// goes: SIGTERM, then SIGKILL if it has not ended within the grace time, then
// reaped. Its process descriptor becomes readable when it ends, so waits on it
// are waits on an event.
class LaunchedProcess
{
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit LaunchedProcess(const std::vector<std::string>& command);
    ~LaunchedProcess();
    LaunchedProcess(const LaunchedProcess&) = delete;
    LaunchedProcess& operator=(const LaunchedProcess&) = delete;

    pid_t Pid() const { return pid; }
    // Becomes readable when the process has ended.
    int EndedDescriptor() const { return ended.Get(); }

private:
    bool WaitForEnd(std::chrono::milliseconds deadline) const;

    pid_t pid = -1;
    FileDescriptor ended;
};
