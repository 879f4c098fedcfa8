#include "platform/UrlOpener.h"

#include <system_error>
#include <thread>

#include "platform/ProcessSpawn.h"

UrlOpener::UrlOpener(std::string program) : program(std::move(program)), reaping(std::make_shared<Reaping>()) {}

pid_t UrlOpener::Open(const char* url)
{
    if (url == nullptr || url[0] == '\0')
        return -1;
    const pid_t pid = SpawnProcess(program, {program, url}, true);
    if (pid <= 0)
        return pid;
    {
        const std::lock_guard<std::mutex> lock(reaping->mutex);
        ++reaping->running;
    }
    try
    {
        // Detached: joining would hold up the program's exit for as long as a browser runs.
        std::thread([state = reaping, pid] {
            WaitForProcess(pid, true);
            const std::lock_guard<std::mutex> lock(state->mutex);
            --state->running;
            state->ended.notify_all();
        }).detach();
    }
    catch (const std::system_error&)
    {
        // Without a thread the opener stays a zombie until the program ends; the address was still handed on.
        const std::lock_guard<std::mutex> lock(reaping->mutex);
        --reaping->running;
    }
    return pid;
}

void UrlOpener::WaitAll()
{
    std::unique_lock<std::mutex> lock(reaping->mutex);
    reaping->ended.wait(lock, [this] { return reaping->running == 0; });
}
