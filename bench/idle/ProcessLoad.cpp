#include "ProcessLoad.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
unsigned long long VoluntarySwitches(const std::filesystem::path& status)
{
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stoull(line.substr(line.find(':') + 1));
    return 0; // the thread ended while it was read
}

// The first field of a thread's schedstat: its time on a CPU, in nanoseconds.
unsigned long long TimeOnCpu(const std::filesystem::path& schedstat)
{
    std::ifstream in(schedstat);
    unsigned long long nanoseconds = 0;
    return in >> nanoseconds ? nanoseconds : 0;
}
}

ProcessLoad ProcessLoad::Of(pid_t pid)
{
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    std::ifstream statFile(proc / "stat");
    std::string stat;
    if (!std::getline(statFile, stat))
        throw std::runtime_error("process " + std::to_string(pid) + " is gone");
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    ProcessLoad load;
    for (int k = 1; k <= 13 && fields >> field; ++k)
        if (k >= 12)
            load.cpuTicks += std::stoull(field);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(proc / "task", error))
    {
        load.wakeUps += VoluntarySwitches(task.path() / "status");
        load.cpuNanoseconds += TimeOnCpu(task.path() / "schedstat");
    }
    return load;
}
