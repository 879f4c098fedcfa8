/*
 * Times a program from its start to the first damage of its top-level window, on an X server with
 * no window manager. The constructor checks the display and the Damage extension, then subscribes
 * to the root's substructure events. Measure clears the queued events, starts the program and runs
 * WaitForFirstPaint. That method gives each new root child a damage watch from its CreateNotify,
 * picks the target at its MapNotify through IsProgramWindow, and returns on the target's first
 * damage. Between batches of events WaitForInput blocks on both the X connection and the program's
 * end descriptor, so a deadline, a dead program or a lost connection all end the wait by throwing.
 */
#include "FirstPaintWatcher.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <map>
#include <memory>
#include <poll.h>
#include <stdexcept>

#include "LaunchedProcess.h"
#include "XDamageWatch.h"
#include "XErrorTrap.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct XFreeDeleter
{
    void operator()(unsigned char* data) const { XFree(data); }
};
using XPropertyData = std::unique_ptr<unsigned char, XFreeDeleter>;

void WaitForInput(Display* display, const LaunchedProcess& process, Clock::time_point giveUp,
                  const std::string& program)
{
    // Waiting on the process descriptor as well means a program that dies is noticed at once, not
    // only at the deadline.
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {process.EndedDescriptor(), POLLIN, 0}};
    int ready;
    do
    {
        // Rounding up keeps 0.4 ms left from becoming a zero timeout that would spin. A poll that
        // returns 0 loops back here and throws once the deadline has passed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now());
        if (left.count() <= 0)
            throw std::runtime_error(program + " showed no painted window in time");
        ready = ::poll(watched, 2, static_cast<int>(left.count()));
    } while (ready == 0 || (ready < 0 && errno == EINTR));
    if (ready < 0)
        throw std::runtime_error("cannot wait on the X connection");
    // This is checked before the X connection, so a program that ended is reported as ended even
    // when X events are ready too.
    if (watched[1].revents != 0)
        throw std::runtime_error(program + " ended before its window showed content");
    if ((watched[0].revents & (POLLERR | POLLHUP)) != 0)
        throw std::runtime_error("the X connection was lost");
}
}

FirstPaintWatcher::FirstPaintWatcher()
{
    Display* display = connection.Get();
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase))
        throw std::runtime_error("the X server has no Damage extension");
    root = DefaultRootWindow(display);
    // A window manager owns the WM_Sn selection for screen n. With one running, top-level windows
    // would be reparented and would no longer be the root's children.
    const std::string managerSelection = "WM_S" + std::to_string(DefaultScreen(display));
    if (XGetSelectionOwner(display, XInternAtom(display, managerSelection.c_str(), False)) != None)
        throw std::runtime_error("a window manager runs on this display; the watcher needs a bare X server");
    wmPid = XInternAtom(display, "_NET_WM_PID", False);
    // SubstructureNotify on the root delivers CreateNotify, MapNotify and DestroyNotify for its
    // children. The sync puts the selection in effect before the first launch.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
}

std::chrono::duration<double> FirstPaintWatcher::Measure(const std::vector<std::string>& command,
                                                         std::chrono::seconds deadline)
{
    ForgetEarlierWindows();
    // The clock starts before the spawn. The result is computed before process goes out of scope,
    // so ending the program is not timed.
    const auto start = Clock::now();
    LaunchedProcess process(command);
    WaitForFirstPaint(process, command.front(), start + deadline);
    return Clock::now() - start;
}

void FirstPaintWatcher::ForgetEarlierWindows()
{
    XErrorTrap trap(connection.Get());
    // Discarding the queue drops events about windows of earlier launches, and the trap absorbs
    // errors still due for them.
    XSync(connection.Get(), True);
}

Window FirstPaintWatcher::WaitForFirstPaint(const LaunchedProcess& process, const std::string& program,
                                            Clock::time_point giveUp)
{
    Display* display = connection.Get();
    XErrorTrap trap(display);
    // Every new child of the root is watched from its creation, so that no drawing
    // after its map can come before the watch.
    std::map<Window, std::unique_ptr<XDamageWatch>> created;
    Window target = None;
    bool unmarkedSeen = false;
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root)
            {
                created[event.xcreatewindow.window] =
                    std::make_unique<XDamageWatch>(display, event.xcreatewindow.window);
            }
            else if (event.type == DestroyNotify && event.xdestroywindow.event == root)
            {
                const auto found = created.find(event.xdestroywindow.window);
                if (found != created.end())
                {
                    // The server freed the damage object along with the window, so the watch must
                    // not destroy it again.
                    found->second->Forget();
                    created.erase(found);
                }
                if (event.xdestroywindow.window == target)
                    throw std::runtime_error(program + " closed its window before it showed content");
            }
            else if (event.type == MapNotify && event.xmap.event == root && target == None)
            {
                // Only windows created since this wait began are candidates. Once a target is
                // chosen, maps of other windows are ignored.
                if (created.count(event.xmap.window) != 0 &&
                    IsProgramWindow(event.xmap.window, process.Pid(), unmarkedSeen))
                    target = event.xmap.window;
            }
            else if (event.type == damageEventBase + XDamageNotify)
            {
                const auto& damaged = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damaged.drawable == target)
                    return target;
                const auto found = created.find(damaged.drawable);
                // Other windows are rearmed so that their next drawing reports again. Without
                // this, a window drawn before its map would never report after it.
                if (found != created.end())
                    found->second->Rearm();
            }
        }
        WaitForInput(display, process, giveUp, program);
    }
}

bool FirstPaintWatcher::IsProgramWindow(Window window, pid_t pid, bool& unmarkedSeen) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(connection.Get(), window, wmPid, 0, 1, False, XA_CARDINAL, &type,
                                          &format, &count, &after, &raw);
    const XPropertyData data(raw);
    if (status != Success)
        return false;
    // Xlib returns format-32 data as an array of long, so the value is read as unsigned long.
    if (type == XA_CARDINAL && format == 32 && count == 1)
        return *reinterpret_cast<const unsigned long*>(data.get()) == static_cast<unsigned long>(pid);
    // A window without the pid property is accepted only the first time. unmarkedSeen carries that
    // across calls within one wait.
    const bool first = !unmarkedSeen;
    unmarkedSeen = true;
    return first;
}
