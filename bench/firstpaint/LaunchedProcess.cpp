/*
 * Starts a program without a shell and opens a pidfd for it, so that its end can be awaited with
 * poll. On destruction it stops the program and reaps it.
 */
#include "LaunchedProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/ProcessSpawn.h"

namespace
{
// Far above what quitting takes the programs measured; one still running then is stuck.
constexpr std::chrono::seconds kQuitGrace{10};
}

LaunchedProcess::LaunchedProcess(const std::vector<std::string>& command)
{
    if (command.empty())
        throw std::runtime_error("no program to start");
    pid = SpawnProcess(command.front(), command, false);
    if (pid < 0)
        throw std::runtime_error("cannot start " + command.front());
    // A pidfd becomes readable when the process exits. If one cannot be opened, the child is
    // killed and reaped so that none is left running.
    ended = FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!ended.IsValid())
    {
        ::kill(pid, SIGKILL);
        WaitForProcess(pid, true);
        throw std::runtime_error("cannot watch the process of " + command.front());
    }
}

LaunchedProcess::~LaunchedProcess()
{
    ::kill(pid, SIGTERM);
    // The grace wait polls the pidfd, and only a process still running after kQuitGrace gets
    // SIGKILL.
    if (!WaitForEnd(kQuitGrace))
        ::kill(pid, SIGKILL);
    WaitForProcess(pid, true);
}

bool LaunchedProcess::WaitForEnd(std::chrono::milliseconds deadline) const
{
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + deadline;
    pollfd watched{ended.Get(), POLLIN, 0};
    int ready;
    do
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now());
        // A deadline that has already passed is clamped to 0, because a negative timeout would
        // make poll wait forever. EINTR restarts the wait with the time that remains.
        ready = ::poll(&watched, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}
