#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Hands a web address to the desktop's opener program (xdg-open), started
// from an argument vector with posix_spawnp and never through a shell, so the
// address is one argument whatever characters it holds. The opener is not
// waited for (it may run as long as the browser does); finished ones are
// reaped at the next call.
class UrlOpener
{
public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // The process id of the started opener, or -1 when it could not start.
    pid_t Open(const char* url);
    void ReapFinished();
    // Waits for every opener still running; for tests and orderly shutdown.
    void WaitAll();

private:
    std::string program;
    std::vector<pid_t> running;
};
