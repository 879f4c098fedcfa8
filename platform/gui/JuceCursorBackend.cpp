/*
 * Maps the toolkit's cursor shapes to JUCE's standard cursors on the host component. The last
 * shape is kept, so Show can restore it after Hide has replaced it with no cursor.
 */
#include "platform/gui/JuceCursorBackend.h"

juce::MouseCursor::StandardCursorType JuceCursorBackend::StandardCursorFor(CCCursorShape shape)
{
    switch (shape)
    {
    case CCCursorShape::openHand:
        return juce::MouseCursor::DraggingHandCursor;
    case CCCursorShape::pointingHand:
        return juce::MouseCursor::PointingHandCursor;
    case CCCursorShape::resizeLeft:
        return juce::MouseCursor::LeftEdgeResizeCursor;
    case CCCursorShape::resizeRight:
        return juce::MouseCursor::RightEdgeResizeCursor;
    case CCCursorShape::resizeLeftRight:
        return juce::MouseCursor::LeftRightResizeCursor;
    case CCCursorShape::resizeUpDown:
        return juce::MouseCursor::UpDownResizeCursor;
    // The arrow, and any shape not listed, falls through to the normal cursor.
    case CCCursorShape::arrow:
        break;
    }
    return juce::MouseCursor::NormalCursor;
}

void JuceCursorBackend::SetShape(CCCursorShape newShape)
{
    shape = newShape;
    // While hidden, only the shape is stored; Show applies it later.
    if (!hidden)
        host.setMouseCursor(StandardCursorFor(shape));
}

void JuceCursorBackend::Hide()
{
    hidden = true;
    host.setMouseCursor(juce::MouseCursor::NoCursor);
    // updateMouseCursor applies the change now, not only once the pointer next moves.
    host.updateMouseCursor();
}

void JuceCursorBackend::Show()
{
    hidden = false;
    host.setMouseCursor(StandardCursorFor(shape));
    host.updateMouseCursor();
}

void JuceCursorBackend::Warp(const CCPoint& screenPoint)
{
    // The point is already in screen coordinates, so no conversion from the host is made.
    juce::Desktop::setMousePosition({screenPoint.x, screenPoint.y});
}
