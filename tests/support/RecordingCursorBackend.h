#pragma once

#include <string>
#include <vector>

#include "toolkit/services/CCCursorBackend.h"

// Records every call the cursor service makes, as readable lines.
class RecordingCursorBackend : public CCCursorBackend
{
public:
    void SetShape(CCCursorShape s) override
    {
        shape = s;
        calls.push_back("shape " + std::to_string(static_cast<int>(s)));
    }
    void Hide() override { calls.push_back("hide"); }
    void Show() override { calls.push_back("show"); }
    void Warp(const CCPoint& p) override
    {
        calls.push_back("warp " + std::to_string(p.x) + "," + std::to_string(p.y));
    }

    // The calls of a drag, without the shapes set after unconsumed messages.
    std::vector<std::string> DragCalls() const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("shape", 0) != 0)
                out.push_back(c);
        return out;
    }

    CCCursorShape shape = CCCursorShape::arrow;
    std::vector<std::string> calls;
};
