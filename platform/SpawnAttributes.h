#pragma once

#include <spawn.h>

// What every program the editor starts begins with: each signal at its default
// handling and nothing blocked. Without it a child keeps what the editor
// ignores (SIGXFSZ, so that a full file is an error rather than the end of the
// program) and what the starting thread blocks, and passes both on to its own
// children: a browser, a dialog.
class SpawnAttributes
{
public:
    SpawnAttributes();
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // Null when they could not be set up: then nothing is to be started.
    const posix_spawnattr_t* Get() const { return ready ? &attributes : nullptr; }

private:
    posix_spawnattr_t attributes{};
    bool initialised = false;
    bool ready = false;
};
