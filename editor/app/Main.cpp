#include <cstdio>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/DisplayCheck.h"
#include "editor/app/Rq5Application.h"

int main(int argc, char* argv[])
{
    // The page's images are read while the display is checked and the framework starts.
    Rq5Application::ReadImagesAhead();
    // JUCE crashes without a usable X display; say why instead.
    const std::string problem = DisplayProblem();
    if (!problem.empty())
    {
        std::fprintf(stderr, "rq5-editor: %s\n", problem.c_str());
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new Rq5Application(); };
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
