/*
 * Sets up the pipe, the event-loop callback and both handlers in the constructor, and undoes them
 * in the reverse order in the destructor. If the pipe cannot be made, no handler or callback is
 * installed and the destructor returns at once.
 */
#include "editor/app/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <juce_events/juce_events.h>

namespace
{
volatile sig_atomic_t signalPipe = -1;

void OnSignal(int)
{
    // errno is saved and restored so that a failed write does not change what the interrupted code
    // sees.
    const int saved = errno;
    const int fd = signalPipe;
    if (fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}
} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit(std::move(onQuit))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = FileDescriptor(fds[0]);
    writeEnd = FileDescriptor(fds[1]);
    signalPipe = writeEnd.Get();
    juce::LinuxEventLoop::registerFdCallback(readEnd.Get(), [this](int) { Drain(); });
    Handle(SIGTERM, &OnSignal);
    Handle(SIGINT, &OnSignal);
}

QuitSignals::~QuitSignals()
{
    if (!readEnd.IsValid())
        return;
    Handle(SIGTERM, SIG_DFL);
    Handle(SIGINT, SIG_DFL);
    signalPipe = -1;
    juce::LinuxEventLoop::unregisterFdCallback(readEnd.Get());
}

void QuitSignals::Drain()
{
    char bytes[16];
    bool any = false;
    // Reads until the non-blocking pipe is empty, so several signals that arrived together lead to
    // one onQuit call.
    while (::read(readEnd.Get(), bytes, sizeof bytes) > 0)
        any = true;
    if (any && onQuit)
        onQuit();
}
