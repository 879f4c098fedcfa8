#pragma once

#include "toolkit/CCTypes.h"

class CCPageObject;
class PARAMETER_TABLE;

// The page tree's view of the parameter-binding process: the table it binds
// against and the binding call. The full process grows from here.
class CVSProcess
{
public:
    virtual ~CVSProcess() = default;

    PARAMETER_TABLE* GetParameterTable() const { return table; }
    void BindControl(u32 index, CCPageObject* object)
    {
        if (index < count)
            bindings[index] = object;
    }

    CCPageObject** bindings = nullptr;
    u32 count = 0;
    PARAMETER_TABLE* table = nullptr;
};
