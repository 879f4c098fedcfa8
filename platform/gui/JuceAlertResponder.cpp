/*
 * Shows the toolkit's questions and errors as JUCE alert boxes placed over the associated
 * component.
 */
#include "platform/gui/JuceAlertResponder.h"

#include <juce_gui_basics/juce_gui_basics.h>

bool JuceAlertResponder::AskYesNo(const char* text)
{
    // With no callback the box runs modally and returns true only when Yes, the first button, is
    // pressed.
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, "Question?",
                                              juce::String::fromUTF8(text), "Yes", "No", associated, nullptr);
}

void JuceAlertResponder::ShowError(const char* text)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, "Error!", juce::String::fromUTF8(text),
                                      "OK", associated);
}
