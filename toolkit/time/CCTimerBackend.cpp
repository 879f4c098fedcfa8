/*
 * Holds the application's backend in a file-local pointer; Main falls back to one static manual
 * backend.
 */
#include "toolkit/time/CCTimerBackend.h"

#include "toolkit/time/CCManualTimerBackend.h"

namespace
{
CCTimerBackend* mainBackend = nullptr;
}

CCTimerBackend& CCTimerBackend::Main()
{
    static CCManualTimerBackend idle;
    return mainBackend ? *mainBackend : idle;
}

void CCTimerBackend::SetMain(CCTimerBackend* backend) { mainBackend = backend; }
