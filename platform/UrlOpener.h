#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

// Hands a web address to the desktop's opener program (xdg-open), started
// from an argument vector with posix_spawnp and never through a shell, so the
// address is one argument whatever characters it holds. The opener is not
// waited for (it may run as long as the browser does): a small thread per
// opener waits for that process alone and reaps it when it ends, so no zombie
// is left and no other child's status is taken from whoever waits for it.
class UrlOpener
{
public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // The process id of the started opener, or -1 when it could not start.
    pid_t Open(const char* url);
    // Waits until every opener started so far has ended and been reaped.
    void WaitAll();

private:
    // Shared with the reaper threads, which may outlive the opener.
    struct Reaping
    {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
    };

    std::string program;
    std::shared_ptr<Reaping> reaping;
};
