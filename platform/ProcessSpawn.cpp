/*
 * Starts a child with posix_spawn or posix_spawnp, never a shell. File actions put /dev/null on
 * standard input and close every descriptor from 3 up, and SpawnAttributes supplies the signal
 * settings. The argument vector points into the caller's strings, which stay alive for the whole
 * call. WaitForProcess reaps or polls the child with waitpid.
 */
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/SpawnAttributes.h"

extern char** environ;

namespace
{
// destroy is called only when init succeeded, so a failed init is never torn down.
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
}

pid_t SpawnProcess(const std::string& program, const std::vector<std::string>& arguments, bool searchPath)
{
    // arguments[0] becomes the child's argv[0], so an empty vector cannot form a valid argument
    // list and is refused.
    if (program.empty() || arguments.empty())
        return -1;
    SpawnActions fileActions;
    const SpawnAttributes attributes;
    // A failure to build the attributes, or either of the two file actions, returns -1 before
    // anything is spawned.
    if (attributes.Get() == nullptr || !fileActions.ok ||
        ::posix_spawn_file_actions_addopen(&fileActions.actions, 0, "/dev/null", O_RDONLY, 0) != 0 ||
        ::posix_spawn_file_actions_addclosefrom_np(&fileActions.actions, 3) != 0)
        return -1;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn needs argv to end in a null pointer.
    argv.push_back(nullptr);

    // glibc reports a program that cannot be executed here, not as a child that exits 127.
    pid_t pid = -1;
    const int result = searchPath
                           ? ::posix_spawnp(&pid, program.c_str(), &fileActions.actions, attributes.Get(), argv.data(),
                                            environ)
                           : ::posix_spawn(&pid, program.c_str(), &fileActions.actions, attributes.Get(), argv.data(),
                                           environ);
    return result == 0 ? pid : -1;
}

bool WaitForProcess(pid_t pid, bool block, bool* failed)
{
    if (failed != nullptr)
        *failed = false;
    int status = 0;
    pid_t r;
    // The wait is retried when a signal interrupts it. With WNOHANG a running child makes waitpid
    // return 0, so the result is false with *failed false.
    do
        r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (failed != nullptr)
        *failed = r < 0;
    // ECHILD: someone else reaped it already, so it has ended all the same.
    return r == pid || r < 0;
}
