/*
 * Listens to the desktop's focus changes for its whole lifetime and, while mainAbove is set, makes
 * each newly focused top-level window other than the main one always-on-top through
 * SetX11AlwaysOnTop.
 */
#include "editor/app/FloatingDialogs.h"

#include "editor/app/X11AlwaysOnTop.h"

FloatingDialogs::FloatingDialogs(juce::Component& mainWindow) : mainWindow(mainWindow)
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

FloatingDialogs::~FloatingDialogs() { juce::Desktop::getInstance().removeFocusChangeListener(this); }

void FloatingDialogs::globalFocusChanged(juce::Component* focused)
{
    if (!mainAbove || focused == nullptr)
        return;
    juce::Component* window = focused->getTopLevelComponent();
    // A window without a peer has no native window yet to change.
    if (window == nullptr || window == &mainWindow || window->getPeer() == nullptr)
        return;
    SetX11AlwaysOnTop(*window, true);
}
