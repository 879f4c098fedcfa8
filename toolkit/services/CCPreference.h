#pragma once

#include "toolkit/core/CCTypes.h"

class CCPreferenceManager;

constexpr u32 CCPREF_KIND_INT = 0;
constexpr u32 CCPREF_KIND_FLOAT = 1;
constexpr u32 CCPREF_KIND_STRING = 2;
constexpr u32 CCPREF_KIND_DATA = 3;

// Room for a 31-character key and its NUL.
constexpr u32 CCPREF_KEY_SIZE = 32;
// The read buffer of a variable-size preference.
constexpr u32 CCPREF_VARIABLE_READ_SIZE = 4096;

// One user preference stored under its key name in the per-user, per-host
// preference store of its manager's application id.
class CCPreference
{
public:
    // The key is copied bounded: a longer one is cut to CCPREF_KEY_SIZE - 1 characters.
    CCPreference(u32 kind, u32 size, u16 id, const char* key, CCPreferenceManager* manager, u32 flags);
    CCPreference(const CCPreference&) = delete;
    CCPreference& operator=(const CCPreference&) = delete;

    virtual const char* GetString();
    virtual i32 GetInt();
    virtual f32 GetFloat();
    virtual const void* GetData();
    virtual bool IsVariableSize();
    virtual f32 GetDefaultFloat();
    virtual i32 GetDefaultInt();
    virtual ~CCPreference();
    // Takes the value, saves it when asked, then tells every manager of the
    // process. The result is the save's (true without saving).
    virtual bool SetFromData(const void* data, bool save, u32 length);
    virtual bool SetInt(i32 value, bool save);
    virtual void SetFromString(const char* text, u32 length);
    virtual void SetIntRaw(i32 value);

    // Reads the stored value and announces it to every manager; a missing or
    // unreadable value writes the current one and tells only this manager.
    bool Load();
    // Writes the value now; true once the store holds it on disk.
    bool Save();

    u32 kind;
    u32 size;
    u16 id;
    char key[CCPREF_KEY_SIZE];
    CCPreferenceManager* manager;
    u32 flags;

private:
    void AnnounceToAllManagers();
    bool Store(bool isDefault);
};
