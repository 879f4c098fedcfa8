#pragma once

#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/core/CCTypes.h"

// A hover tint counts only when one of R, G, B is not 0; its fourth byte is not used.
inline bool CCTintIsSet(const u8 tint[4]) { return tint[0] != 0 || tint[1] != 0 || tint[2] != 0; }

// Sets the draw context's tint for one drawing step and puts the previous one back.
class CCTintScope
{
public:
    CCTintScope(CCDrawContext* ctx, const u8 tint[3]) : ctx(ctx)
    {
        const u8* old = ctx->GetTint();
        saved[0] = old[0];
        saved[1] = old[1];
        saved[2] = old[2];
        ctx->SetTint(tint);
    }
    ~CCTintScope() { ctx->SetTint(saved); }
    CCTintScope(const CCTintScope&) = delete;
    CCTintScope& operator=(const CCTintScope&) = delete;

private:
    CCDrawContext* ctx;
    u8 saved[3];
};
