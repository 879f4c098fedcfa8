#pragma once

#include "toolkit/services/CCPreferenceManager.h"

class CCEditor;

// The editor's three stored preferences and how each change is applied.
class CPrefs : public CCPreferenceManager
{
public:
    static constexpr const char* kApplicationId = "com.Quobra.Rq5 velvanethAU";

    CPrefs(const char* applicationId, CCEditor* editor);
    ~CPrefs() override;

    void CreatePreferences() override;
    void OnPreferenceChanged(CCPreference* pref) override;

    CCEditor* editor;
};
