#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// A second user for tests of what one user may do to another's files: a test
// running as root drops to it in a forked child. Other tests skip with this reason.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;
constexpr const char* kNoOtherUser = "a second user needs the test to run as root, which can become it";

inline bool CanBecomeOtherUser() { return ::geteuid() == 0; }

// Runs body in a forked child and returns the text it hands back; a child
// that does not end normally says so.
inline std::string InChild(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        const std::string out = body();
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += "[child ended abnormally]";
    return out;
}

// Drops every privilege of a root process for good: afterwards it is the second
// user, also a member of groups.
inline bool BecomeOtherUser(const std::vector<gid_t>& groups = {})
{
    return ::setgroups(groups.size(), groups.empty() ? nullptr : groups.data()) == 0 && ::setgid(kOtherGroup) == 0 &&
           ::setuid(kOtherUser) == 0;
}

// Runs body as the second user in a forked child.
inline std::string AsOtherUser(const std::function<std::string()>& body, const std::vector<gid_t>& groups = {})
{
    return InChild([&] { return BecomeOtherUser(groups) ? body() : std::string("could not become the second user"); });
}
