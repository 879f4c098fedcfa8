#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The forked child's exit status, or -1 once the deadline has passed (the
// child is then killed): a test of something that could hang fails instead.
inline int WaitWithDeadline(pid_t pid, int seconds)
{
    for (int waited = 0; waited < seconds * 100; ++waited)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}
