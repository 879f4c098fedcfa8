/*
 * Reads newline-ended commands from a FIFO on a reader thread that polls the FIFO together with a
 * stop pipe; each complete line is posted to the message thread, and the destructor writes one
 * byte into the pipe to end the poll before joining.
 */
#include "tests/e2e/editor/ControlFifo.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

ControlFifo::ControlFifo(const std::string& path, std::function<void(const std::string&)> onCommand)
    : onCommand(std::move(onCommand)), fifo(::open(path.c_str(), O_RDWR | O_CLOEXEC))
{
    int fds[2];
    // If either open fails no thread starts, so the destructor skips the stop byte.
    if (!fifo.IsValid() || ::pipe2(fds, O_CLOEXEC) != 0)
        return;
    stopRead = FileDescriptor(fds[0]);
    stopWrite = FileDescriptor(fds[1]);
    reader = std::thread([this] { Read(); });
}

ControlFifo::~ControlFifo()
{
    if (reader.joinable())
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopWrite.Get(), &byte, 1);
        reader.join();
    }
}

void ControlFifo::Read()
{
    std::string pending;
    char buffer[512];
    for (;;)
    {
        pollfd fds[2] = {{fifo.Get(), POLLIN, 0}, {stopRead.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        const ssize_t n = ::read(fifo.Get(), buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.append(buffer, size_t(n));
        // A partial line stays in pending until its newline arrives.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        {
            std::string line = pending.substr(0, end);
            auto handler = onCommand;
            juce::MessageManager::callAsync([handler, line] { handler(line); });
        }
    }
}
