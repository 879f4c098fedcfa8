#pragma once

#include "toolkit/services/CCCursorBackend.h"
#include "toolkit/core/CCPoint.h"
#include "toolkit/core/CCTypes.h"

class CCMouseMsg;

// The process-wide cursor service: the shape asked for by the hovered object,
// and the endless drag (hide at the press, warp back after each step, show at
// the press point on release, carry the part of a move that made no step).
// Main thread only. Without a backend only the state is kept.
class CCCursor
{
public:
    static void SetSystemCursor(u32 themeCursor);
    static void SetCursorKind(u32 kind);
    static void HideForDrag(const CCPoint& screenPoint);
    static void WarpTo(const CCPoint& screenPoint);
    static void ShowAt(const CCPoint& screenPoint);
    static void Show();
    static CCPoint TakeDelta(const CCMouseMsg* msg);
    static void SetDelta(const CCPoint& delta);

    static u32 ThemeCursorForKind(u32 kind);
    static CCCursorShape ShapeForThemeCursor(u32 themeCursor);

    // The backend stays the caller's; null removes it.
    static void SetBackend(CCCursorBackend* backend);

    static inline u8 cursorVisible = 1;
    static inline CCPoint pressPoint{0, 0};
    static inline CCPoint remainder{0, 0};
};
