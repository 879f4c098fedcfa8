#include "platform/SpawnAttributes.h"

#include <signal.h>

#include <cstring>

SpawnAttributes::SpawnAttributes()
{
    initialised = ::posix_spawnattr_init(&attributes) == 0;
    if (!initialised)
        return;
    // Every bit rather than sigfillset, which leaves out the C library's two
    // internal signals: the spawned child would then set those to ignored, and
    // an ignored signal stays ignored across exec.
    sigset_t all;
    std::memset(&all, 0xff, sizeof all);
    sigset_t none;
    ready = ::sigemptyset(&none) == 0 &&
            ::posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
            ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
}

SpawnAttributes::~SpawnAttributes()
{
    if (initialised)
        ::posix_spawnattr_destroy(&attributes);
}
