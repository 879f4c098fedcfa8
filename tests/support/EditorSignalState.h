#pragma once

#include <signal.h>

// The signal state a program is started from in the editor: SIGXFSZ ignored
// (as the editor does, so that a full file is an error), and SIGUSR1 blocked on
// the starting thread, as any thread may hold one. Restored on destruction.
class EditorSignalState
{
public:
    EditorSignalState()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedAction);
        sigset_t block;
        ::sigemptyset(&block);
        ::sigaddset(&block, SIGUSR1);
        ::pthread_sigmask(SIG_BLOCK, &block, &savedMask);
    }
    ~EditorSignalState()
    {
        ::pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
        ::sigaction(SIGXFSZ, &savedAction, nullptr);
    }
    EditorSignalState(const EditorSignalState&) = delete;
    EditorSignalState& operator=(const EditorSignalState&) = delete;

    // What grep -E '^Sig(Blk|Ign):' /proc/self/status prints for a program
    // that starts with every signal at its default and none blocked.
    static constexpr const char* kDefaultStatus = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";

private:
    struct sigaction savedAction = {};
    sigset_t savedMask{};
};
