#include "platform/UrlOpener.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
class SpawnActions
{
public:
    SpawnActions() { ok = ::posix_spawn_file_actions_init(&actions) == 0; }
    ~SpawnActions()
    {
        if (ok)
            ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    bool ok = false;
    posix_spawn_file_actions_t actions{};
};

bool Finished(pid_t pid, int options)
{
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid, &status, options);
    while (r < 0 && errno == EINTR);
    // ECHILD: someone else reaped it already.
    return r == pid || r < 0;
}
}

UrlOpener::UrlOpener(std::string program) : program(std::move(program)) {}

pid_t UrlOpener::Open(const char* url)
{
    ReapFinished();
    if (url == nullptr || url[0] == '\0')
        return -1;

    SpawnActions fileActions;
    if (!fileActions.ok ||
        ::posix_spawn_file_actions_addopen(&fileActions.actions, 0, "/dev/null", O_RDONLY, 0) != 0 ||
        ::posix_spawn_file_actions_addclosefrom_np(&fileActions.actions, 3) != 0)
        return -1;

    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), &fileActions.actions, nullptr, argv.data(), environ) != 0)
        return -1;
    running.push_back(pid);
    return pid;
}

void UrlOpener::ReapFinished()
{
    running.erase(std::remove_if(running.begin(), running.end(), [](pid_t pid) { return Finished(pid, WNOHANG); }),
                  running.end());
}

void UrlOpener::WaitAll()
{
    for (pid_t pid : running)
        Finished(pid, 0);
    running.clear();
}
