/*
 * Keeps the cursor state in CCCursor's static fields and passes each change to the backend when
 * one is installed. A hovered object's kind goes through a table to a theme cursor number, and a
 * switch turns that number into a backend shape. cursorVisible guards the paired backend calls:
 * HideForDrag hides only from 1, and ShowAt and Show show only from 0. SetDelta fills remainder
 * and TakeDelta empties it.
 */
#include "toolkit/services/CCCursor.h"

#include "toolkit/core/CCMouseMsg.h"

namespace
{
CCCursorBackend* cursorBackend = nullptr;

constexpr u32 FIRST_KIND = 300;
// Indexed by kind - FIRST_KIND; kind 300 gives 10, which ShapeForThemeCursor maps to pointingHand.
constexpr u32 THEME_CURSOR_OF_KIND[] = {10, 0, 9, 9, 17, 21, 9, 15, 16};
constexpr u32 KIND_COUNT = sizeof THEME_CURSOR_OF_KIND / sizeof THEME_CURSOR_OF_KIND[0];
}

void CCCursor::SetBackend(CCCursorBackend* backend)
{
    cursorBackend = backend;
}

u32 CCCursor::ThemeCursorForKind(u32 kind)
{
    // Kinds outside 300..308 give 0, which the switch turns into the arrow.
    if (kind < FIRST_KIND || kind >= FIRST_KIND + KIND_COUNT)
        return 0;
    return THEME_CURSOR_OF_KIND[kind - FIRST_KIND];
}

CCCursorShape CCCursor::ShapeForThemeCursor(u32 themeCursor)
{
    switch (themeCursor)
    {
    case 9:
        return CCCursorShape::openHand;
    case 10:
        return CCCursorShape::pointingHand;
    case 15:
        return CCCursorShape::resizeLeft;
    case 16:
        return CCCursorShape::resizeRight;
    case 17:
        return CCCursorShape::resizeLeftRight;
    case 21:
        return CCCursorShape::resizeUpDown;
    default:
        return CCCursorShape::arrow;
    }
}

void CCCursor::SetSystemCursor(u32 themeCursor)
{
    if (cursorBackend != nullptr)
        cursorBackend->SetShape(ShapeForThemeCursor(themeCursor));
}

void CCCursor::SetCursorKind(u32 kind)
{
    SetSystemCursor(ThemeCursorForKind(kind));
}

void CCCursor::HideForDrag(const CCPoint& screenPoint)
{
    pressPoint = screenPoint;
    if (cursorVisible != 1)
        return;
    if (cursorBackend != nullptr)
        cursorBackend->Hide();
    cursorVisible = 0;
    // Leftover movement from an earlier drag is dropped when a new drag hides the cursor.
    remainder = {0, 0};
}

void CCCursor::WarpTo(const CCPoint& screenPoint)
{
    if (cursorBackend != nullptr)
        cursorBackend->Warp(screenPoint);
}

void CCCursor::ShowAt(const CCPoint& screenPoint)
{
    if (cursorVisible != 0)
        return;
    if (cursorBackend != nullptr)
    {
        cursorBackend->Warp(screenPoint);
        cursorBackend->Show();
    }
    cursorVisible = 1;
}

void CCCursor::Show()
{
    if (cursorVisible != 0)
        return;
    if (cursorBackend != nullptr)
        cursorBackend->Show();
    cursorVisible = 1;
}

CCPoint CCCursor::TakeDelta(const CCMouseMsg* msg)
{
    // Adds the message's movement to what earlier steps left over, then clears the leftover; a
    // null message returns the leftover alone.
    CCPoint delta = remainder;
    if (msg != nullptr)
    {
        delta.x += msg->dx;
        delta.y += msg->dy;
    }
    remainder = {0, 0};
    return delta;
}

void CCCursor::SetDelta(const CCPoint& delta)
{
    remainder = delta;
}
