#include "editor/app/DeferredQuit.h"

#include "toolkit/core/CCModalScope.h"

// Quits at once outside a modal wait; inside one it only sets pending, which Poll carries out
// after CCModalScope::IsActive turns false.
void DeferredQuit::Request()
{
    if (CCModalScope::IsActive())
    {
        pending = true;
        return;
    }
    pending = false;
    quit();
}

void DeferredQuit::Poll()
{
    if (pending && !CCModalScope::IsActive())
    {
        pending = false;
        quit();
    }
}
