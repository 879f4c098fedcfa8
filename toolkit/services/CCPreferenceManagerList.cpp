/*
 * Keeps the process-wide manager list behind a function-local static pointer that is null until
 * Create and again after Free. Every call checks that pointer, so joining, leaving and lookups do
 * nothing when no list exists.
 */
#include "toolkit/services/CCPreferenceManagerList.h"

#include <algorithm>
#include <list>
#include <memory>

namespace
{
std::unique_ptr<std::list<CCPreferenceManager*>>& List()
{
    static std::unique_ptr<std::list<CCPreferenceManager*>> list;
    return list;
}
}

void CCPreferenceManagerList::Create()
{
    if (!List())
        List() = std::make_unique<std::list<CCPreferenceManager*>>();
}

void CCPreferenceManagerList::Free()
{
    List().reset();
}

bool CCPreferenceManagerList::Exists()
{
    return List() != nullptr;
}

void CCPreferenceManagerList::Join(CCPreferenceManager* manager)
{
    if (List() && manager != nullptr)
        List()->push_back(manager);
}

void CCPreferenceManagerList::Leave(CCPreferenceManager* manager)
{
    if (List())
        List()->remove(manager);
}

bool CCPreferenceManagerList::Contains(const CCPreferenceManager* manager)
{
    return List() && std::find(List()->begin(), List()->end(), manager) != List()->end();
}

std::vector<CCPreferenceManager*> CCPreferenceManagerList::Members()
{
    if (!List())
        return {};
    // A copy, so a manager may leave during an announcement without breaking the caller's loop.
    return {List()->begin(), List()->end()};
}
