// The editor on emulated devices, for the end-to-end scripts:
//   rq5-editor-e2e [--control <fifo>] [--unwatched]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/CHidDevice.h"
#include "editor/app/DisplayCheck.h"
#include "tests/e2e/editor/E2eEditorApplication.h"
#include "tests/e2e/editor/RequestLogBus.h"

namespace
{
// These are namespace globals because createInstance is a plain function pointer, so the lambda
// below cannot capture them.
std::shared_ptr<RequestLogBus> bus;
std::string controlPath;
bool watched = true;
}

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        // A "--control" given as the last argument has no path after it and is ignored.
        if (std::strcmp(argv[i], "--control") == 0 && i + 1 < argc)
            controlPath = argv[i + 1];
        if (std::strcmp(argv[i], "--unwatched") == 0)
            watched = false;
    }
    Rq5Application::ReadImagesAhead();
    // A non-empty problem text stops the program with status 1 before any bus or window exists.
    const std::string problem = DisplayProblem();
    if (!problem.empty())
    {
        std::fprintf(stderr, "rq5-editor-e2e: %s\n", problem.c_str());
        return 1;
    }
    bus = std::make_shared<RequestLogBus>();
    // Every device the editor opens now goes through the logging bus.
    CHidDevice::SetBus(bus);
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* {
        return new E2eEditorApplication(bus, controlPath, watched);
    };
    const int status = juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
    // The bus is cleared once the application's main loop has returned.
    CHidDevice::SetBus(nullptr);
    return status;
}
