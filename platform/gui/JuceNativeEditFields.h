#pragma once

#include "toolkit/services/CCEditCtrl.h"

// The native edit field as a juce::TextEditor, a child of the host component
// that the page manager holds as its native window (a juce::Component*).
// Return, Tab and losing the focus end the edit through CCEditCtrl::Close.
class JuceNativeEditFields : public CCNativeEditFields
{
public:
    void* Create(void* nativeWindow, const CCRect& rect, const char* text, u32 alignment, CCEditCtrl* ctrl) override;
    const char* GetText(void* field) override;
    void Destroy(void* field) override;
};
