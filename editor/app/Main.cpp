#include <cstdio>
#include <cstdlib>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/Rq5Application.h"

int main(int argc, char* argv[])
{
    // JUCE crashes without an X display; say why instead.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "rq5-editor: no X display (DISPLAY is not set); the editor needs one\n");
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new Rq5Application(); };
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
