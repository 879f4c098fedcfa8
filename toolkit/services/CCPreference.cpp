/*
 * Base of every preference: subclasses override the typed getters and setters, and the base adds
 * storage and announcing. A Set call changes the value, saves when asked, then announces to every
 * manager on the process-wide list. Store turns the value into bytes, raw data for
 * CCPREF_KIND_DATA and NUL-terminated text otherwise, and hands them to the manager. Load reads
 * the stored bytes back, or writes the current value as a default when nothing is stored.
 */
#include "toolkit/services/CCPreference.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "toolkit/services/CCPreferenceManager.h"
#include "toolkit/services/CCPreferenceManagerList.h"

CCPreference::CCPreference(u32 kind, u32 size, u16 id, const char* key, CCPreferenceManager* manager, u32 flags)
    : kind(kind), size(size), id(id), key{}, manager(manager), flags(flags)
{
    if (key != nullptr)
    {
        // Bounded so that a key of 31 or more characters still leaves the zero-initialised last
        // byte as its NUL.
        const std::size_t n = ::strnlen(key, CCPREF_KEY_SIZE - 1);
        std::memcpy(this->key, key, n);
    }
}

CCPreference::~CCPreference() = default;

const char* CCPreference::GetString()
{
    return nullptr;
}

i32 CCPreference::GetInt()
{
    return 0;
}

f32 CCPreference::GetFloat()
{
    return 0.0f;
}

const void* CCPreference::GetData()
{
    return nullptr;
}

bool CCPreference::IsVariableSize()
{
    return false;
}

f32 CCPreference::GetDefaultFloat()
{
    return 0.0f;
}

i32 CCPreference::GetDefaultInt()
{
    return 0;
}

void CCPreference::SetFromString(const char*, u32) {}

void CCPreference::SetIntRaw(i32) {}

bool CCPreference::SetFromData(const void* data, bool save, u32 length)
{
    SetFromString(static_cast<const char*>(data), length);
    const bool result = save ? Save() : true;
    AnnounceToAllManagers();
    return result;
}

bool CCPreference::SetInt(i32 value, bool save)
{
    SetIntRaw(value);
    const bool result = save ? Save() : true;
    AnnounceToAllManagers();
    return result;
}

void CCPreference::AnnounceToAllManagers()
{
    // A manager may go away while an earlier one reacts; only those still on
    // the list are told.
    for (CCPreferenceManager* m : CCPreferenceManagerList::Members())
    {
        if (CCPreferenceManagerList::Contains(m))
            m->SyncFrom(this);
    }
}

bool CCPreference::Save() { return Store(false); }

bool CCPreference::Store(bool isDefault)
{
    // Nothing is written without a manager or an application id, and Save then reports false.
    if (manager == nullptr || manager->applicationId.empty())
        return false;
    std::vector<u8> bytes;
    if (kind == CCPREF_KIND_DATA)
    {
        const auto* data = static_cast<const u8*>(GetData());
        if (data == nullptr)
            return false;
        bytes.assign(data, data + size);
    }
    else
    {
        const char* text = GetString();
        if (text == nullptr)
            return false;
        // The stored text keeps its NUL, so the text 42 is stored as three bytes.
        bytes.assign(text, text + std::strlen(text) + 1);
    }
    return manager->Store(key, std::move(bytes), isDefault);
}

bool CCPreference::Load()
{
    if (manager == nullptr)
        return false;
    const u32 bufferSize = IsVariableSize() ? CCPREF_VARIABLE_READ_SIZE : size;
    // One byte more than is read, always NUL, so a stored text without its
    // NUL still ends inside the buffer.
    std::vector<u8> buffer(static_cast<std::size_t>(bufferSize) + 1, 0);

    std::optional<PreferenceStore::Bytes> stored;
    if (!manager->applicationId.empty())
        stored = PreferenceStore(manager->applicationId).Read(key);
    if (!stored)
    {
        // A missing value stores the current one as a default and syncs only this manager; with no
        // application id, Store fails and false comes back.
        const bool saved = Store(true);
        manager->SyncFrom(this);
        return saved;
    }

    const u32 copied = static_cast<u32>(std::min<std::size_t>(stored->size(), bufferSize));
    std::copy_n(stored->begin(), copied, buffer.begin());
    u32 length = 0;
    // Fixed-size preferences get length 0; a variable-size DATA preference gets the byte count
    // read, and other variable-size ones get their size.
    if (IsVariableSize())
        length = kind == CCPREF_KIND_DATA ? copied : size;
    SetFromData(buffer.data(), false, length);
    return true;
}
