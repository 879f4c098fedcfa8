#pragma once

#include <string>
#include <vector>

#include "toolkit/draw/CCColor.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageException.h"
#include "toolkit/core/CCPageManager.h"

// A page manager that records what it flushes.
class RecordingManager : public CCPageManager
{
public:
    explicit RecordingManager(const CCRect& r = {0, 0, 64, 48}) : CCPageManager(r) {}
    ~RecordingManager() override { StopFades(); }

    void FlushRect(const CCRect& area) override { flushes.push_back(area); }

    std::vector<CCRect> flushes;
};

// Fills its rectangle with one colour and records every message it is offered.
class Block : public CCPageObject
{
public:
    Block(const CCRect& r, u8 red, u8 green, u8 blue, std::vector<std::string>* log = nullptr, const char* name = "")
        : CCPageObject(r), log(log), name(name)
    {
        colour[0] = red;
        colour[1] = green;
        colour[2] = blue;
        colour[3] = 255;
    }

    void Draw(CCDrawContext* ctx) override
    {
        CCColor c(colour);
        ctx->FillRect(&c, rect);
        ++draws;
    }

    bool HandleMessage(CCMsg* msg) override
    {
        Note("msg", msg->code);
        return consumeCode != 0 && msg->code == consumeCode;
    }

    bool HandleMouse(CCMouseMsg* msg) override
    {
        Note("mouse", msg->code);
        if (hoverOnMove && msg->code == CCMSG_MOUSE_MOVE && HitTest({msg->x, msg->y}))
            GetManager()->SetHoverObject(this);
        if (throwOnMouse)
            throw CCPageException();
        return consumeCode != 0 && msg->code == consumeCode && (captured || HitTest({msg->x, msg->y}));
    }

    u32 GetCursor(const CCPoint&) override { return cursorKind; }

    void Note(const char* what, u16 code)
    {
        if (log != nullptr)
            log->push_back(name + std::string(":") + what + ":" + std::to_string(code));
    }

    u8 colour[4];
    std::vector<std::string>* log;
    std::string name;
    u16 consumeCode = 0;
    bool hoverOnMove = false;
    bool throwOnMouse = false;
    u32 cursorKind = 0;
    int draws = 0;
};

inline CCMouseMsg MouseAt(u16 code, i32 x, i32 y)
{
    CCMouseMsg m;
    m.code = code;
    m.x = x;
    m.y = y;
    return m;
}

// Dispatches a mouse message at (x, y), with the id wheel messages carry.
inline bool SendMouse(CCPageManager& manager, u16 code, i32 x, i32 y, u32 id = 0)
{
    CCMouseMsg m = MouseAt(code, x, y);
    m.id = id;
    return manager.DispatchMessage(&m);
}

// Dispatches a drag step at (x, y), dx and dy from the press; the window's top-left
// corner stands at (500, 300) on the screen.
inline bool SendDrag(CCPageManager& manager, u16 code, i32 x, i32 y, i32 dx, i32 dy)
{
    CCMouseMsg m = MouseAt(code, x, y);
    m.dx = dx;
    m.dy = dy;
    m.screenX = 500 + x;
    m.screenY = 300 + y;
    return manager.DispatchMessage(&m);
}

// Pixel (x, y) of the draw context's flipped target as R, G, B.
inline std::vector<u8> PixelAt(CCDrawContext& ctx, int x, int y)
{
    const CCBitmap* t = ctx.GetTarget();
    const u8* p = t->pixels.get() + (static_cast<size_t>(y) * t->width + x) * 4;
    return {p[0], p[1], p[2]};
}

inline std::vector<u8> AllPixels(CCDrawContext& ctx)
{
    const CCBitmap* t = ctx.GetTarget();
    std::vector<u8> out;
    for (u32 i = 0; i < t->width * t->height; ++i)
        out.insert(out.end(), t->pixels.get() + i * 4, t->pixels.get() + i * 4 + 3);
    return out;
}
