#pragma once

#include <memory>
#include <string>

#include "editor/app/Rq5Application.h"

class ControlFifo;
class Rq5Emulator;
class RequestLogBus;

// The editor's application on the emulator bus, for the end-to-end scripts.
// It says a line when the window is ready for input, when the content panel
// is enabled or disabled, when the view changes, for each request a device
// takes (RequestLogBus) and for each quit request, and it carries out the
// commands a script writes to the control FIFO (see Command). Unwatched, it
// says none of the watched changes and runs no timer of its own, so that only
// the editor wakes it (the idle benchmark).
class E2eEditorApplication : public Rq5Application
{
public:
    E2eEditorApplication(std::shared_ptr<RequestLogBus> bus, std::string controlPath, bool watched = true);
    ~E2eEditorApplication() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    class Watcher;

    void Command(const std::string& line);
    bool Carry(const std::string& verb, const std::string& argument, const std::string& rest,
               const std::shared_ptr<Rq5Emulator>& device);
    bool DumpOffscreen(const std::string& path);
    void Choose(bool save, const std::string& first, const std::string& rest);

    std::shared_ptr<RequestLogBus> bus;
    std::string controlPath;
    bool watched;
    std::unique_ptr<ControlFifo> control;
    std::unique_ptr<Watcher> watcher;
};
