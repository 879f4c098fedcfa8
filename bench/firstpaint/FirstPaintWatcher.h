#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "XConnection.h"

class LaunchedProcess;

// Measures a program's launch to its first painted window on a bare X server (no
// window manager, so top-level windows are the root's children): from just before
// the program is started to the first damage of its top-level window after that
// window is mapped. The window is the one whose _NET_WM_PID is the program's, or
// the first new one mapped without that property. The program is ended afterwards.
class FirstPaintWatcher
{
public:
    // Throws std::runtime_error when there is no display, it lacks the Damage
    // extension, or a window manager runs on it.
    FirstPaintWatcher();

    // Throws std::runtime_error when the program cannot be started, ends before its
    // window shows content, or does not show it within the deadline.
    std::chrono::duration<double> Measure(const std::vector<std::string>& command,
                                          std::chrono::seconds deadline = std::chrono::seconds(30));

    // Drops what the server said about earlier windows; called before a program is
    // started whose window WaitForFirstPaint then waits for.
    void ForgetEarlierWindows();
    // Waits for the started program's window to be mapped and painted and returns it;
    // throws as Measure does.
    Window WaitForFirstPaint(const LaunchedProcess& process, const std::string& program,
                             std::chrono::steady_clock::time_point giveUp);

private:
    // Its _NET_WM_PID is the program's, or it is the first window mapped without one.
    bool IsProgramWindow(Window window, pid_t pid, bool& unmarkedSeen) const;

    XConnection connection;
    Window root = None;
    Atom wmPid = None;
    int damageEventBase = 0;
};
