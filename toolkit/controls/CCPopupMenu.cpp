/*
 * Builds the entry tree of a pop-up menu, with entries appended in call order. A submenu takes
 * over the entries of the menu passed to it.
 */
#include "toolkit/controls/CCPopupMenu.h"

#include <utility>

void CCPopupMenu::AddItem(i32 resultId, const std::string& label, bool enabled, bool ticked)
{
    Entry e;
    e.resultId = resultId;
    e.label = label;
    e.enabled = enabled;
    e.ticked = ticked;
    entries.push_back(std::move(e));
}

void CCPopupMenu::AddSeparator()
{
    Entry e;
    e.kind = Entry::Kind::separator;
    entries.push_back(std::move(e));
}

void CCPopupMenu::AddSubMenu(const std::string& label, CCPopupMenu submenu)
{
    Entry e;
    e.kind = Entry::Kind::submenu;
    e.label = label;
    // The submenu parameter is taken by value, so moving its entries out empties only that copy. A
    // caller that passes with std::move gives up its own menu.
    e.submenu = std::move(submenu.entries);
    entries.push_back(std::move(e));
}
