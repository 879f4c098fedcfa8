#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/controls/CCPopupMenu.h"
#include "toolkit/controls/CCPopupMenuBackend.h"

// Pop-up menus as juce::PopupMenu, shown synchronously (the framework's modal loop)
// beside the area of the control that opened them on the host component.
class JucePopupMenuBackend : public CCPopupMenuBackend
{
public:
    explicit JucePopupMenuBackend(juce::Component& host) : host(host) {}

    i32 Show(const CCPopupMenu& menu, const CCRect& targetArea) override;

    static juce::PopupMenu Build(const CCPopupMenu& menu);
    // Labels are 8-bit text, not UTF-8: bytes from 0x80 up show as the replacement character.
    static juce::String LabelText(const std::string& label);

private:
    juce::Component& host;
};
