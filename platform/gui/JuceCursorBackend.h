#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/services/CCCursorBackend.h"

// Cursor shapes through the host component's mouse cursor; hiding shows no
// cursor over it until the pointer is shown again; warps move the real pointer.
class JuceCursorBackend : public CCCursorBackend
{
public:
    explicit JuceCursorBackend(juce::Component& host) : host(host) {}

    void SetShape(CCCursorShape shape) override;
    void Hide() override;
    void Show() override;
    void Warp(const CCPoint& screenPoint) override;

    static juce::MouseCursor::StandardCursorType StandardCursorFor(CCCursorShape shape);

private:
    juce::Component& host;
    CCCursorShape shape = CCCursorShape::arrow;
    bool hidden = false;
};
