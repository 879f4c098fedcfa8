/*
 * Owns a manager's preferences, loads each as it is added, and writes their bytes to the
 * PreferenceStore of its application id. AddAll sets gatheringDefaults, so defaults written while
 * loading collect in gatheredDefaults and go out in one WriteMissing call. SyncFrom copies a
 * changed value into this manager's preference of the same id and then calls OnPreferenceChanged.
 */
#include "toolkit/services/CCPreferenceManager.h"

#include <algorithm>

#include "platform/PreferenceStore.h"
#include "toolkit/services/CCPreferenceManagerList.h"

CCPreferenceManager::CCPreferenceManager(const char* applicationId, void* owner)
    : applicationId(applicationId != nullptr ? applicationId : ""), owner(owner)
{
    preferences.reserve(10);
    CCPreferenceManagerList::Join(this);
}

CCPreferenceManager::~CCPreferenceManager()
{
    while (!preferences.empty())
        preferences.pop_back();
    CCPreferenceManagerList::Leave(this);
}

void CCPreferenceManager::OnPreferenceChanged(CCPreference*) {}

bool CCPreferenceManager::Add(CCPreference* pref)
{
    if (pref == nullptr)
        return false;
    preferences.emplace_back(pref);
    return pref->Load();
}

bool CCPreferenceManager::AddAll(std::initializer_list<CCPreference*> prefs)
{
    gatheringDefaults = true;
    bool loaded = true;
    for (CCPreference* pref : prefs)
        loaded = Add(pref) && loaded;
    gatheringDefaults = false;
    if (gatheredDefaults.empty())
        return loaded;
    const PreferenceStore::KeyedBytes defaults = std::move(gatheredDefaults);
    // The clear gives the moved-from vector a known empty state for the next AddAll.
    gatheredDefaults.clear();
    return PreferenceStore(applicationId).WriteMissing(defaults) && loaded;
}

bool CCPreferenceManager::Store(const char* key, std::vector<u8> bytes, bool isDefault)
{
    if (isDefault && gatheringDefaults)
    {
        gatheredDefaults.emplace_back(key, std::move(bytes));
        return true;
    }
    // A save, or a default written outside AddAll, removes any gathered default with the same key,
    // so the batch write no longer carries it.
    gatheredDefaults.erase(std::remove_if(gatheredDefaults.begin(), gatheredDefaults.end(),
                                          [key](const auto& gathered) { return gathered.first == key; }),
                           gatheredDefaults.end());
    const PreferenceStore store(applicationId);
    return isDefault ? store.WriteMissing({{key, std::move(bytes)}}) : store.Write(key, bytes);
}

CCPreference* CCPreferenceManager::Find(u16 id) const
{
    for (const auto& p : preferences)
    {
        if (p->id == id)
            return p.get();
    }
    return nullptr;
}

bool CCPreferenceManager::SetInt(u16 id, i32 value, bool save)
{
    CCPreference* pref = Find(id);
    return pref != nullptr && pref->SetInt(value, save);
}

void CCPreferenceManager::LoadAll()
{
    for (std::size_t i = 0; i < preferences.size(); ++i)
    {
        CCPreference* pref = preferences[i].get();
        // Load has already announced the value, so with SyncFrom here this manager can hear of one
        // preference twice.
        pref->Load();
        SyncFrom(pref);
    }
}

void CCPreferenceManager::SyncFrom(CCPreference* changed)
{
    if (changed == nullptr)
        return;
    CCPreference* target = Find(changed->id);
    if (target == nullptr)
        return;
    // FLOAT values are not copied, so only OnPreferenceChanged runs for them; DATA goes through
    // SetFromString with length 0, as a string does.
    switch (changed->kind)
    {
    case CCPREF_KIND_INT:
        target->SetIntRaw(changed->GetInt());
        break;
    case CCPREF_KIND_STRING:
        target->SetFromString(changed->GetString(), 0);
        break;
    case CCPREF_KIND_DATA:
        target->SetFromString(static_cast<const char*>(changed->GetData()), 0);
        break;
    default:
        break;
    }
    OnPreferenceChanged(changed);
}
