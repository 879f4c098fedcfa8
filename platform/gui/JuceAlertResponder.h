#pragma once

#include "toolkit/services/CCAlertResponder.h"

namespace juce
{
class Component;
}

// The toolkit's alerts as modal JUCE alert windows: "Question?" with "Yes"
// (Return) and "No" (Escape), "Error!" with "OK". Each call runs a nested loop
// until answered; CCSystem raises the modal scope around it.
class JuceAlertResponder : public CCAlertResponder
{
public:
    // The alert is placed over this component when given (the main window's content).
    explicit JuceAlertResponder(juce::Component* associated = nullptr) : associated(associated) {}

    bool AskYesNo(const char* text) override;
    void ShowError(const char* text) override;

private:
    juce::Component* associated;
};
