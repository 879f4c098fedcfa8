/*
 * Turns a CCPopupMenu's entry tree into a juce::PopupMenu, recursing into submenus, and shows it
 * beside the control's area. Show converts that area from host to screen coordinates first. The
 * menu runs modally and returns the chosen item's result id, or 0 when the menu is dismissed.
 */
#include "platform/gui/JucePopupMenuBackend.h"

#include <vector>

namespace
{
juce::PopupMenu BuildEntries(const std::vector<CCPopupMenu::Entry>& entries)
{
    juce::PopupMenu menu;
    for (const CCPopupMenu::Entry& e : entries)
    {
        switch (e.kind)
        {
        case CCPopupMenu::Entry::Kind::separator:
            menu.addSeparator();
            break;
        case CCPopupMenu::Entry::Kind::submenu:
            // Each submenu is built by a recursive call, so nesting depth follows the entry tree.
            menu.addSubMenu(JucePopupMenuBackend::LabelText(e.label), BuildEntries(e.submenu), true);
            break;
        case CCPopupMenu::Entry::Kind::item:
            menu.addItem(e.resultId, JucePopupMenuBackend::LabelText(e.label), e.enabled, e.ticked);
            break;
        }
    }
    return menu;
}
} // namespace

juce::String JucePopupMenuBackend::LabelText(const std::string& label)
{
    juce::String text;
    // Each byte becomes one character of at most three UTF-8 bytes (U+FFFD takes three), so this
    // reserves the longest possible result.
    text.preallocateBytes(label.size() * 3);
    for (const char c : label)
    {
        const auto byte = static_cast<unsigned char>(c);
        // A two-byte UTF-8 letter in a label therefore shows as two replacement characters, one
        // per byte.
        text += byte < 0x80 ? static_cast<juce::juce_wchar>(byte) : static_cast<juce::juce_wchar>(0xFFFD);
    }
    return text;
}

juce::PopupMenu JucePopupMenuBackend::Build(const CCPopupMenu& menu) { return BuildEntries(menu.entries); }

i32 JucePopupMenuBackend::Show(const CCPopupMenu& menu, const CCRect& targetArea)
{
    // The rectangle is right and bottom exclusive: left 10 and right 40 give a width of 30.
    const juce::Rectangle<int> local(targetArea.left, targetArea.top, targetArea.right - targetArea.left,
                                     targetArea.bottom - targetArea.top);
    // Anchored to the control, not the pointer: a press held past the menu's appearance
    // then releases over the control, where there is no entry to choose.
    const auto options = juce::PopupMenu::Options().withTargetScreenArea(host.localAreaToGlobal(local));
    return Build(menu).showMenu(options);
}
