#pragma once

#include <memory>

namespace juce
{
class Component;
}
class JuceAlertResponder;
class JuceCursorBackend;
class JuceNativeEditFields;
class JucePopupMenuBackend;
class JuceTimerBackend;

// The toolkit's platform services over JUCE, installed for the application's
// whole run: the timers from construction, the services that act on the host
// component from AttachHost on. Everything is removed again on destruction,
// which comes after the window and its editor are gone.
class ToolkitBackends
{
public:
    ToolkitBackends();
    ~ToolkitBackends();
    ToolkitBackends(const ToolkitBackends&) = delete;
    ToolkitBackends& operator=(const ToolkitBackends&) = delete;

    // Cursor, in-place fields, alerts and pop-up menus, bound to the host component.
    void AttachHost(juce::Component& host);

private:
    std::unique_ptr<JuceTimerBackend> timers;
    std::unique_ptr<JuceCursorBackend> cursor;
    std::unique_ptr<JuceNativeEditFields> editFields;
    std::unique_ptr<JuceAlertResponder> alerts;
    std::unique_ptr<JucePopupMenuBackend> popups;
};
