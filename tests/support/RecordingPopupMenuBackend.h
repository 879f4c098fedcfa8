#pragma once

#include <vector>

#include "toolkit/core/CCModalScope.h"
#include "toolkit/controls/CCPopupMenu.h"
#include "toolkit/controls/CCPopupMenuBackend.h"

// Installs itself for its lifetime; records each menu it is asked to show and answers
// with the next scripted result id (0, dismissed, once the script runs out).
class RecordingPopupMenuBackend : public CCPopupMenuBackend
{
public:
    RecordingPopupMenuBackend() { CCPopupMenuBackend::SetCurrent(this); }
    ~RecordingPopupMenuBackend() override { CCPopupMenuBackend::SetCurrent(nullptr); }

    i32 Show(const CCPopupMenu& menu, const CCRect& targetArea) override
    {
        menus.push_back(menu);
        areas.push_back(targetArea);
        modalDepths.push_back(CCModalScope::Depth());
        if (next >= results.size())
            return 0;
        return results[next++];
    }

    std::vector<i32> results;
    size_t next = 0;
    std::vector<CCPopupMenu> menus;
    std::vector<CCRect> areas;
    std::vector<u32> modalDepths;
};
