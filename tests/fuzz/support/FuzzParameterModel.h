#pragma once

#include "device/Rq5Process.h"

// One device model with its parameters, made on first use and kept for the whole run:
// the inputs change its values, never its shape, and making one per input would be most
// of the run.
inline Rq5Process& FuzzParameterModel()
{
    static Rq5Process* process = [] {
        auto* created = new Rq5Process();
        created->CreateParameters();
        return created;
    }();
    return *process;
}
