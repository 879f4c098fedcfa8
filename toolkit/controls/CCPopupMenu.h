#pragma once

#include <string>
#include <vector>

#include "toolkit/core/CCTypes.h"

// A pop-up menu as a plain tree: the menu controls build it, the platform's pop-up
// backend shows it. Result ids are 1 or more, so 0 can stand for a dismissed menu.
class CCPopupMenu
{
public:
    struct Entry
    {
        enum class Kind
        {
            item,
            separator,
            submenu,
        };

        Kind kind = Kind::item;
        i32 resultId = 0;
        std::string label;
        bool enabled = true;
        bool ticked = false;
        std::vector<Entry> submenu;
    };

    void AddItem(i32 resultId, const std::string& label, bool enabled, bool ticked);
    void AddSeparator();
    void AddSubMenu(const std::string& label, CCPopupMenu submenu);

    std::vector<Entry> entries;
};
