#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/services/CCPreference.h"
#include "toolkit/core/CCTypes.h"

// Holds numbered preferences stored under one application id. Every manager
// of the process hears of every preference change, so two managers that share
// a preference id stay equal whichever of them made the change.
class CCPreferenceManager
{
public:
    // Joins the process-wide manager list when that list exists.
    CCPreferenceManager(const char* applicationId, void* owner);
    // Deletes the preferences from the last to the first and leaves the list.
    virtual ~CCPreferenceManager();
    CCPreferenceManager(const CCPreferenceManager&) = delete;
    CCPreferenceManager& operator=(const CCPreferenceManager&) = delete;

    virtual void CreatePreferences() = 0;
    virtual void OnPreferenceChanged(CCPreference* changed);

    // Takes ownership, then loads the preference; the result is the load's.
    bool Add(CCPreference* pref);
    // Adds each in order as Add does, except that the defaults written for keys missing
    // from the store go into it together, in one write, once all are loaded. True when
    // every load and that write succeeded. A default goes only where the key is still
    // missing when the store is written, as it does for Add.
    bool AddAll(std::initializer_list<CCPreference*> prefs);
    CCPreference* Find(u16 id) const;
    bool SetInt(u16 id, i32 value, bool save);
    // Reloads every preference and announces each to this manager only.
    void LoadAll();
    // Copies the changed value into this manager's preference of the same id,
    // then lets the derived class react.
    void SyncFrom(CCPreference* changed);
    // Writes a preference's stored bytes at once. A default is written only where the
    // store still lacks the key then, so that another editor's value stays; one written
    // while AddAll loads waits for its one write instead, and a save of the same key
    // before then replaces it.
    bool Store(const char* key, std::vector<u8> bytes, bool isDefault);

    std::vector<std::unique_ptr<CCPreference>> preferences;
    std::string applicationId;
    void* owner;

private:
    bool gatheringDefaults = false;
    std::vector<std::pair<std::string, std::vector<u8>>> gatheredDefaults;
};
