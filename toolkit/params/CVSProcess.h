#pragma once

#include <deque>
#include <utility>
#include <memory>
#include <vector>

#include "toolkit/core/CCMutex.h"
#include "toolkit/core/CCTypes.h"

class CCPageManager;
class CCPageObject;
class CCPreferenceManager;
class PARAMETER;
class PARAMETER_TABLE;

// The queue entry that stands for a change of every parameter.
constexpr u32 PARAM_REFRESH_ALL = 4098;

// Binds each parameter index to the control whose id equals it and carries
// changes made behind the controls' backs (device reads, file loads) to them
// as pushed values, which controls never report back as user changes.
class CVSProcess
{
public:
    CVSProcess();
    virtual ~CVSProcess();
    CVSProcess(const CVSProcess&) = delete;
    CVSProcess& operator=(const CVSProcess&) = delete;

    void Init();
    virtual void CreateParameters() {}
    virtual void ClearBindings();
    virtual void ProcessPending();

    PARAMETER_TABLE* GetParameterTable() const { return table; }
    void BindControl(u32 index, CCPageObject* object);
    // Forgets every binding of the object; a bound control calls it as it is
    // destroyed, so that no queued change is delivered to freed memory.
    void UnbindControl(CCPageObject* object);
    void NotifyParameterChanged(u32 index);
    void ClearQueue();

    // The process owns its table and parameters; a derived process creates
    // them in CreateParameters and hands them over here.
    void AdoptTable(std::unique_ptr<PARAMETER_TABLE> created);
    template <class T>
    T* AdoptParameter(std::unique_ptr<T> created)
    {
        T* raw = created.get();
        parameters.push_back(std::move(created));
        return raw;
    }

    std::unique_ptr<CCPageObject*[]> bindings;
    u32 count = 0;
    std::deque<u32> queue;
    PARAMETER_TABLE* table = nullptr;
    CCPreferenceManager* prefs = nullptr;
    CCPageManager* editor = nullptr;
    CCMutex lock;

private:
    void DeliverTo(u32 index, bool redraw);
    void DeliverAll();
    CCPageObject* BoundObject(u32 index);

    // The table outlives its parameters, which leave it as they go.
    std::unique_ptr<PARAMETER_TABLE> ownedTable;
    std::vector<std::unique_ptr<PARAMETER>> parameters;
};
