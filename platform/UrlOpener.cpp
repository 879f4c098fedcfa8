#include "platform/UrlOpener.h"

#include <algorithm>

#include "platform/ProcessSpawn.h"

UrlOpener::UrlOpener(std::string program) : program(std::move(program)) {}

pid_t UrlOpener::Open(const char* url)
{
    ReapFinished();
    if (url == nullptr || url[0] == '\0')
        return -1;
    const pid_t pid = SpawnProcess(program, {program, url}, true);
    if (pid > 0)
        running.push_back(pid);
    return pid;
}

void UrlOpener::ReapFinished()
{
    running.erase(
        std::remove_if(running.begin(), running.end(), [](pid_t pid) { return WaitForProcess(pid, false); }),
        running.end());
}

void UrlOpener::WaitAll()
{
    for (pid_t pid : running)
        WaitForProcess(pid, true);
    running.clear();
}
