#include "toolkit/CCTimerBackend.h"

#include "toolkit/CCManualTimerBackend.h"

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
