#pragma once

#include <functional>
#include <string>
#include <thread>

#include "platform/FileDescriptor.h"

// Reads command lines from a FIFO on a thread of its own and hands each one to
// the message thread. The FIFO is held open for writing as well, so a writer
// closing it never ends the reading.
class ControlFifo
{
public:
    ControlFifo(const std::string& path, std::function<void(const std::string&)> onCommand);
    ~ControlFifo();
    ControlFifo(const ControlFifo&) = delete;
    ControlFifo& operator=(const ControlFifo&) = delete;

    bool IsOpen() const { return fifo.IsValid(); }

private:
    void Read();

    std::function<void(const std::string&)> onCommand;
    FileDescriptor fifo;
    FileDescriptor stopRead;
    FileDescriptor stopWrite;
    std::thread reader;
};
