#pragma once

#include <functional>

#include "platform/FileDescriptor.h"

// SIGTERM and SIGINT as the system's quit command: the handler only writes a
// byte into a pipe, and the message thread reads it and calls onQuit. While
// an instance lives the two signals no longer end the process at once.
class QuitSignals
{
public:
    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void Drain();

    std::function<void()> onQuit;
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};
