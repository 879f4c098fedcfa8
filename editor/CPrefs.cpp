#include "editor/CPrefs.h"

#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/services/CCIntPreference.h"

CPrefs::CPrefs(const char* applicationId, CCEditor* editor) : CCPreferenceManager(applicationId, editor), editor(editor)
{
}

CPrefs::~CPrefs() = default;

void CPrefs::CreatePreferences()
{
    // "Topmost" first, so the window's state is set while the editor opens. On a first
    // start the three defaults are stored in one write of the store.
    AddAll({new CCIntPreference(CCPREF_TOPMOST, "Topmost", this, 0, 0),
            new CCIntPreference(CCPREF_POT_CONTROL, "Pot Control", this, 0, 0),
            new CCIntPreference(CCPREF_DISPLAY_NOTES, "Display Notes", this, 0, 0)});
}

void CPrefs::OnPreferenceChanged(CCPreference* pref)
{
    if (pref == nullptr || editor == nullptr)
        return;
    const i32 v = pref->GetInt();
    if (pref->id == CCPREF_POT_CONTROL)
        CCPotControl::dragMode = v > 0 ? CCPotControl::dragVertical : CCPotControl::dragRotary;

    // Hidden controls take the values too: the settings view may not be shown.
    CCMsg setValue(CCMSG_SET_VALUE, pref->id, v, nullptr, static_cast<f32>(v));
    setValue.deliverHidden = 1;
    editor->DispatchMessage(&setValue);

    if (pref->kind == CCPREF_KIND_INT)
    {
        CCMsg changed(CCMSG_PREF_CHANGED, pref->id, v, nullptr, 0.0f);
        changed.deliverHidden = 1;
        editor->DispatchMessage(&changed);
    }

    if (pref->id == CCPREF_TOPMOST)
    {
        CCMsg onTop(CCMSG_VALUE_CHANGED, CCID_ALWAYS_ON_TOP, v, nullptr, 0.0f);
        onTop.deliverHidden = 1;
        editor->DispatchMessage(&onTop);
    }

    // A broadcast passes disabled controls by, and the page is disabled
    // until a device is connected: the note fields are told directly.
    if (pref->id == CCPREF_DISPLAY_NOTES && editor->page != nullptr)
        editor->page->SetNoteDisplay(v);
}
