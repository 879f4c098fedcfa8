/*
 * Owns each backend and registers it with the toolkit through that service's global setter, so the
 * toolkit holds only a pointer. The destructor clears the registrations in the reverse of their
 * install order before the members free the objects.
 */
#include "editor/app/ToolkitBackends.h"

#include "platform/gui/JuceAlertResponder.h"
#include "platform/gui/JuceCursorBackend.h"
#include "platform/gui/JuceNativeEditFields.h"
#include "platform/gui/JucePopupMenuBackend.h"
#include "platform/gui/JuceTimerBackend.h"
#include "toolkit/controls/CCPopupMenuBackend.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/services/CCEditCtrl.h"
#include "toolkit/services/CCSystem.h"
#include "toolkit/time/CCTimerBackend.h"

ToolkitBackends::ToolkitBackends() : timers(std::make_unique<JuceTimerBackend>())
{
    CCTimerBackend::SetMain(timers.get());
}

ToolkitBackends::~ToolkitBackends()
{
    // Cleared first, so the toolkit holds no pointer into members that are destroyed after this
    // body runs.
    CCPopupMenuBackend::SetCurrent(nullptr);
    CCSystem::SetAlertResponder(nullptr);
    CCNativeEditFields::Set(nullptr);
    CCCursor::SetBackend(nullptr);
    CCTimerBackend::SetMain(nullptr);
}

void ToolkitBackends::AttachHost(juce::Component& host)
{
    // Each object exists before its setter hands it to the toolkit.
    cursor = std::make_unique<JuceCursorBackend>(host);
    CCCursor::SetBackend(cursor.get());
    editFields = std::make_unique<JuceNativeEditFields>();
    CCNativeEditFields::Set(editFields.get());
    alerts = std::make_unique<JuceAlertResponder>(&host);
    CCSystem::SetAlertResponder(alerts.get());
    popups = std::make_unique<JucePopupMenuBackend>(host);
    CCPopupMenuBackend::SetCurrent(popups.get());
}
