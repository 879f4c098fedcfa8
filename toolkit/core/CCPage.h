#pragma once

#include "toolkit/core/CCPageObject.h"

// A page with a background image; builds its content when it is first placed.
class CCPage : public CCPageObject
{
public:
    CCPage(u32 pageId, const CCRect& rect, u32 backgroundId);
    ~CCPage() override = default;

    void OnPlaced() override;
    bool HandleMessage(CCMsg*) override { return false; }
    void Draw(CCDrawContext* ctx) override;

    virtual void CreateUI() {}
    virtual void DrawContent(CCDrawContext*) {}

    u32 pageId;
    u32 backgroundId;

private:
    bool built = false;
};
