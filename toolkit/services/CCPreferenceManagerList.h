#pragma once

#include <vector>

class CCPreferenceManager;

// The process-wide list of preference managers that every preference change is
// announced to. The toolkit start creates it and the last toolkit stop frees
// it; managers join and leave it themselves while it exists. Main thread only.
class CCPreferenceManagerList
{
public:
    static void Create();
    // Frees the list; the managers on it are not deleted.
    static void Free();
    static bool Exists();

    static void Join(CCPreferenceManager* manager);
    static void Leave(CCPreferenceManager* manager);
    static bool Contains(const CCPreferenceManager* manager);
    // A copy in list order; empty when there is no list.
    static std::vector<CCPreferenceManager*> Members();
};
