# JUCE from Debian's module sources, compiled once into one static library.
set(JUCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "JUCE module sources")
set(RQ5_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics)

pkg_check_modules(JUCE_DEPS REQUIRED IMPORTED_TARGET freetype2 libpng libjpeg zlib)
find_package(X11 REQUIRED)

set(juce_patched_dir ${CMAKE_BINARY_DIR}/juce-patched)

# Replaces the one place where `old` stands in the text of `variable`; fails the
# configuration when it is not there exactly once, so that a changed JUCE is never
# built with a fix silently missing.
function(rq5_juce_patch variable old new what)
  string(FIND "${${variable}}" "${old}" first)
  string(FIND "${${variable}}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "JUCE's source is not the one the patch for ${what} expects: check ${JUCE_MODULES_DIR}")
  endif()
  string(REPLACE "${old}" "${new}" patched "${${variable}}")
  set(${variable} "${patched}" PARENT_SCOPE)
endfunction()

# Copies a module except the files named, which are written patched: the arguments
# after the module are pairs of a file name and the variable holding its patched
# text. An unchanged patched file is not written again, so it is not rebuilt at
# every configuration.
function(rq5_juce_patched_module module)
  set(excluded)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs file variable)
    list(APPEND excluded PATTERN ${file} EXCLUDE)
  endwhile()
  file(COPY ${JUCE_MODULES_DIR}/${module} DESTINATION ${juce_patched_dir} ${excluded})
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs file variable)
    file(GLOB_RECURSE original ${JUCE_MODULES_DIR}/${module}/${file})
    file(RELATIVE_PATH relative ${JUCE_MODULES_DIR} ${original})
    set(target ${juce_patched_dir}/${relative})
    set(previous "")
    if(EXISTS ${target})
      file(READ ${target} previous)
    endif()
    set(content "${${variable}}")
    if(NOT previous STREQUAL content)
      file(WRITE ${target} "${content}")
    endif()
  endwhile()
endfunction()

# The events module's Linux loop, two fixes.
# JUCE 7.0.5 keeps the list of ready descriptor callbacks in one member that a nested
# dispatch (every modal loop: alerts, pop-up menus, file choosers) clears and refills
# while the outer dispatch is still walking it: the list becomes local to each dispatch.
# The loop runs the X connection's callback only when poll() finds the socket readable,
# but Xlib also reads events off it whenever it waits for a reply elsewhere (timers,
# repaints, window queries); those wait in Xlib's queue while the loop sleeps, until
# some other event comes. A descriptor may now carry a check for input its reader has
# already buffered; the loop asks it after every dispatch, and so before it sleeps.
file(READ ${JUCE_MODULES_DIR}/juce_events/native/juce_linux_Messaging.cpp messaging)
rq5_juce_patch(messaging [==[
    std::vector<SharedCallback> callbackStorage;
]==] [==[
    std::map<int, std::shared_ptr<std::function<bool()>>> queuedInputChecks;
]==] "the callback list")
rq5_juce_patch(messaging [==[
    bool dispatchPendingEvents()
    {
        callbackStorage.clear();
        getFunctionsToCallThisTime (callbackStorage);
]==] [==[
    void registerQueuedInputCheck (int fd, std::function<bool()>&& hasQueuedInput)
    {
        const ScopedLock sl (lock);
        queuedInputChecks[fd] = std::make_shared<std::function<bool()>> (std::move (hasQueuedInput));
    }

    bool dispatchPendingEvents()
    {
        std::vector<SharedCallback> callbackStorage;
        getFunctionsToCallThisTime (callbackStorage);
        addCallbacksWithQueuedInput (callbackStorage);
]==] "the dispatch of ready callbacks")
rq5_juce_patch(messaging [==[
            callbacks.erase (fd);
]==] [==[
            callbacks.erase (fd);
            queuedInputChecks.erase (fd);
]==] "the removal of a descriptor")
rq5_juce_patch(messaging [==[
    std::vector<pollfd>::iterator getPollfd (int fd)
]==] [==[
    // The checks run without the lock: they take their reader's own lock.
    void addCallbacksWithQueuedInput (std::vector<SharedCallback>& functions)
    {
        std::vector<std::pair<SharedCallback, std::shared_ptr<std::function<bool()>>>> candidates;
        {
            const ScopedLock sl (lock);

            for (auto& check : queuedInputChecks)
            {
                const auto iter = callbacks.find (check.first);

                if (iter != callbacks.end() && std::find (functions.begin(), functions.end(), iter->second) == functions.end())
                    candidates.emplace_back (iter->second, check.second);
            }
        }

        for (auto& candidate : candidates)
            if ((*candidate.second)())
                functions.push_back (candidate.first);
    }

    std::vector<pollfd>::iterator getPollfd (int fd)
]==] "the search of a descriptor")
rq5_juce_patch(messaging [==[
void LinuxEventLoop::unregisterFdCallback (int fd)
]==] [==[
void juce_registerQueuedInputCheck (int fd, std::function<bool()> hasQueuedInput)
{
    if (auto* runLoop = InternalRunLoop::getInstanceWithoutCreating())
        runLoop->registerQueuedInputCheck (fd, std::move (hasQueuedInput));
}

void LinuxEventLoop::unregisterFdCallback (int fd)
]==] "the descriptor registration")
# The loop's callers read Time::getApproximateMillisecondCounter while they handle
# an event; the loop brings it up to date at each wake, so the timer thread need not
# wake for that (below).
rq5_juce_patch(messaging [==[
        std::vector<SharedCallback> callbackStorage;
        getFunctionsToCallThisTime (callbackStorage);
]==] [==[
        Time::getMillisecondCounter();
        std::vector<SharedCallback> callbackStorage;
        getFunctionsToCallThisTime (callbackStorage);
]==] "the counter's update at each wake")

# A message posted on the message thread itself (a repaint, an update) wrote a byte
# to the queue's socket only for the loop to poll and read it back: the loop now
# checks the queue before it sleeps, so such a message needs no byte.
rq5_juce_patch(messaging [==[
class InternalMessageQueue
{
]==] [==[
void juce_registerQueuedInputCheck (int fd, std::function<bool()> hasQueuedInput);

class InternalMessageQueue
{
]==] "the message queue's declarations")
rq5_juce_patch(messaging [==[
                                                    JUCE_CATCH_EXCEPTION
                                                }
                                            });
    }
]==] [==[
                                                    JUCE_CATCH_EXCEPTION
                                                }
                                            });

        juce_registerQueuedInputCheck (getReadHandle(),
                                       [this]
                                       {
                                           const ScopedLock sl (lock);
                                           return queue.size() > bytesInSocket;
                                       });
    }
]==] "the message queue's check")
rq5_juce_patch(messaging [==[
        ScopedLock sl (lock);
        queue.add (msg);

        if (bytesInSocket < maxBytesInSocketQueue)
]==] [==[
        ScopedLock sl (lock);
        queue.add (msg);

        if (MessageManager::existsAndIsCurrentThread())
            return;

        if (bytesInSocket < maxBytesInSocketQueue)
]==] "the post of a message")
# A wake from the loop's sleep polled the descriptors once more before it called
# them: it now calls the ones the sleep found ready.
rq5_juce_patch(messaging [==[
        if (! sleepUntilNextEvent (0))
            return;
]==] [==[
        if (! std::exchange (readyFromSleep, false) && ! sleepUntilNextEvent (0))
            return;
]==] "the poll after a wake")
rq5_juce_patch(messaging [==[
    bool sleepUntilNextEvent (int timeoutMs)
    {
        const ScopedLock sl (lock);
        return poll (pfds.data(), static_cast<nfds_t> (pfds.size()), timeoutMs) != 0;
    }
]==] [==[
    bool sleepUntilNextEvent (int timeoutMs)
    {
        const ScopedLock sl (lock);
        const auto result = poll (pfds.data(), static_cast<nfds_t> (pfds.size()), timeoutMs);
        readyFromSleep = result > 0 && timeoutMs != 0;
        return result != 0;
    }

    bool readyFromSleep = false;
]==] "the loop's sleep")

# The timer thread woke at least every 100 ms to keep that counter fresh, though no
# timer was due: it now sleeps until the first timer is due or the list changes.
# The countdowns were lowered by the time measured between two wakes of the
# thread, so a timer started between them came early by up to that time; they are
# now brought up to date whenever the list is read or changed.
file(READ ${JUCE_MODULES_DIR}/juce_events/timers/juce_Timer.cpp timer)
rq5_juce_patch(timer [==[
        auto lastTime = Time::getMillisecondCounter();
        ReferenceCountedObjectPtr<CallTimersMessage> messageToSend (new CallTimersMessage());

        while (! threadShouldExit())
        {
            auto now = Time::getMillisecondCounter();
            auto elapsed = (int) (now >= lastTime ? (now - lastTime)
                                                  : (std::numeric_limits<uint32>::max() - (lastTime - now)));
            lastTime = now;

            auto timeUntilFirstTimer = getTimeUntilFirstTimer (elapsed);
]==] [==[
        ReferenceCountedObjectPtr<CallTimersMessage> messageToSend (new CallTimersMessage());

        while (! threadShouldExit())
        {
            auto timeUntilFirstTimer = getTimeUntilFirstTimer();
]==] "the timer thread's clock")
rq5_juce_patch(timer [==[
            // don't wait for too long because running this loop also helps keep the
            // Time::getApproximateMillisecondTimer value stay up-to-date
            wait (jlimit (1, 100, timeUntilFirstTimer));
]==] [==[
            wait (jmax (1, timeUntilFirstTimer));
]==] "the timer thread's wait")
rq5_juce_patch(timer [==[
        auto timeout = Time::getMillisecondCounter() + 100;

        const LockType::ScopedLockType sl (lock);
]==] [==[
        auto timeout = Time::getMillisecondCounter() + 100;

        const LockType::ScopedLockType sl (lock);
        countDownElapsedTime();
]==] "the timers' call")
rq5_juce_patch(timer [==[
        auto pos = timers.size();

        timers.push_back ({ t, t->timerPeriodMs });
]==] [==[
        countDownElapsedTime();
        auto pos = timers.size();

        timers.push_back ({ t, t->timerPeriodMs });
]==] "the start of a timer")
rq5_juce_patch(timer [==[
        auto lastCountdown = timers[pos].countdownMs;
]==] [==[
        countDownElapsedTime();
        auto lastCountdown = timers[pos].countdownMs;
]==] "the restart of a timer")
rq5_juce_patch(timer [==[
    int getTimeUntilFirstTimer (int numMillisecsElapsed)
    {
        const LockType::ScopedLockType sl (lock);

        if (timers.empty())
            return 1000;

        for (auto& t : timers)
            t.countdownMs -= numMillisecsElapsed;

        return timers.front().countdownMs;
    }
]==] [==[
    int getTimeUntilFirstTimer()
    {
        const LockType::ScopedLockType sl (lock);
        countDownElapsedTime();

        if (timers.empty())
            return 1000;

        return timers.front().countdownMs;
    }

    // Called with the lock held.
    void countDownElapsedTime()
    {
        const auto now = Time::getMillisecondCounter();
        const auto elapsed = (int) (now - lastCountdownTime);
        lastCountdownTime = now;

        for (auto& t : timers)
            t.countdownMs -= elapsed;
    }

    uint32 lastCountdownTime = Time::getMillisecondCounter();
]==] "the countdown")
rq5_juce_patched_module(juce_events juce_linux_Messaging.cpp messaging juce_Timer.cpp timer)

# The X11 code gives its connection that check: whether Xlib holds events it has
# already read. The check sends what Xlib buffered, since the loop may sleep next;
# it does not read the connection again, which poll() watches.
file(READ ${JUCE_MODULES_DIR}/juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp xwindows)
rq5_juce_patch(xwindows [==[
bool XWindowSystem::initialiseXDisplay()
]==] [==[
void juce_registerQueuedInputCheck (int fd, std::function<bool()> hasQueuedInput);

bool XWindowSystem::initialiseXDisplay()
]==] "the X display's start")
rq5_juce_patch(xwindows [==[
                                            } while (display != nullptr);
                                        });
]==] [==[
                                            } while (display != nullptr);
                                        });

    juce_registerQueuedInputCheck (X11Symbols::getInstance()->xConnectionNumber (display),
                                   [this]
                                   {
                                       XWindowSystemUtilities::ScopedXLock xLock;

                                       if (display == nullptr)
                                           return false;

                                       X11Symbols::getInstance()->xFlush (display);
                                       return X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) != 0;
                                   });
]==] "the X connection's event handler")
# A blit through shared memory costs a completion event, which wakes the program
# once more for each repaint, however small (a lamp's pulse step): an area of a few
# kilobytes goes through the connection instead, copied at once, with no event to
# wait for.
rq5_juce_patch(xwindows [==[
       #if JUCE_USE_XSHM
        if (isUsingXShm())
            XWindowSystem::getInstance()->addPendingPaintForWindow (window);
       #endif
]==] [==[
       #if JUCE_USE_XSHM
        const auto throughSharedMemory = isUsingXShm() && (size_t) dw * dh * 4 > 16384;

        if (throughSharedMemory)
            XWindowSystem::getInstance()->addPendingPaintForWindow (window);
       #endif
]==] "a blit's pending paint")
rq5_juce_patch(xwindows [==[
        if (isUsingXShm())
            X11Symbols::getInstance()->xShmPutImage (display, (::Drawable) window, gc, xImage.get(), sx, sy, dx, dy, dw, dh, True);
]==] [==[
        if (throughSharedMemory)
            X11Symbols::getInstance()->xShmPutImage (display, (::Drawable) window, gc, xImage.get(), sx, sy, dx, dy, dw, dh, True);
]==] "a blit's transport")

# A window's repaint timer ran for the window's whole life, at the display's refresh
# rate or, where the display reports none (Xvfb, some VNC servers), at 100 Hz, waking
# the program that often with nothing to paint, and a repaint waited for its next
# tick. A repaint is now painted from a message of its own, right after the event
# that asked for it; the timer runs only while an area waits for the last
# shared-memory blit to land, or something listens for the vertical blank.
file(READ ${JUCE_MODULES_DIR}/juce_gui_basics/native/juce_linux_Windowing.cpp windowing)
rq5_juce_patch(windowing [==[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]==] [==[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        if (! vBlankManager.isTimerRunning())
            repaintMessage.triggerAsyncUpdate();
    }
]==] "a window's repaint")
rq5_juce_patch(windowing [==[
        void repaint (Rectangle<int> area)
        {
]==] [==[
        bool hasAreaWaiting() const
        {
            return ! regionsNeedingRepaint.isEmpty();
        }

        void repaint (Rectangle<int> area)
        {
]==] "the repaint manager's state")
rq5_juce_patch(windowing [==[
    class LinuxVBlankManager  : public Timer
]==] [==[
    class LinuxRepaintMessage  : public AsyncUpdater
    {
    public:
        explicit LinuxRepaintMessage (std::function<void()> cb)  : callback (std::move (cb)) {}

        ~LinuxRepaintMessage() override          { cancelPendingUpdate(); }

        void handleAsyncUpdate() override        { callback(); }

    private:
        std::function<void()> callback;

        JUCE_DECLARE_NON_COPYABLE (LinuxRepaintMessage)
        JUCE_DECLARE_NON_MOVEABLE (LinuxRepaintMessage)
    };

    class LinuxVBlankManager  : public Timer
]==] "the repaint message")
rq5_juce_patch(windowing [==[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }
]==] [==[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        if (vBlankListeners.isEmpty() && (repainter == nullptr || ! repainter->hasAreaWaiting()))
            vBlankManager.stopTimer();
    }

    void paintFromMessage()
    {
        if (repainter == nullptr)
            return;

        repainter->dispatchDeferredRepaints();

        if (repainter->hasAreaWaiting() && ! vBlankManager.isTimerRunning())
            updateVBlankTimer();
    }
]==] "the vertical blank")
# A listener added while the window is idle starts the timer again; the timer goes
# on while any listener is left.
file(READ ${JUCE_MODULES_DIR}/juce_gui_basics/windows/juce_ComponentPeer.h peer)
rq5_juce_patch(peer [==[
    void addVBlankListener (VBlankListener* listenerToAdd)       { vBlankListeners.add (listenerToAdd); }
]==] [==[
    void addVBlankListener (VBlankListener* listenerToAdd)
    {
        vBlankListeners.add (listenerToAdd);
        vBlankListenerAdded();
    }
]==] "the addition of a vertical-blank listener")
rq5_juce_patch(peer [==[
    virtual void appStyleChanged() {}
]==] [==[
    virtual void appStyleChanged() {}
    virtual void vBlankListenerAdded() {}
]==] "the peer's notice of a vertical-blank listener")
rq5_juce_patch(windowing [==[
    void updateVBlankTimer()
    {
]==] [==[
    void vBlankListenerAdded() override
    {
        if (! vBlankManager.isTimerRunning())
            updateVBlankTimer();
    }

    void updateVBlankTimer()
    {
]==] "the timer's start for a listener")
rq5_juce_patch(windowing [==[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
]==] [==[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
    LinuxRepaintMessage repaintMessage { [this]() { paintFromMessage(); } };
]==] "the repaint message's owner")
# A window whose content is opaque paints every pixel of each area itself: clearing
# the area first only costs time.
rq5_juce_patch(windowing [==[
                if (XWindowSystem::getInstance()->canUseARGBImages())
                    for (auto& i : originalRepaintRegion)
]==] [==[
                if (XWindowSystem::getInstance()->canUseARGBImages() && ! peer.getComponent().isOpaque())
                    for (auto& i : originalRepaintRegion)
]==] "the clearing of a repainted area")
rq5_juce_patched_module(juce_gui_basics juce_linux_XWindowSystem.cpp xwindows juce_linux_Windowing.cpp windowing
                        juce_ComponentPeer.h peer)

# JUCE starts its helpers (gsettings for the desktop's scale, the file choosers'
# dialogs) with fork(): the child gets a copy of every page table of the program, and
# afterwards each page the program writes takes a copy-on-write fault and a TLB
# flush on every core its threads run on. posix_spawn shares the memory until the
# child's exec instead. The child's streams are set up as before; a program that
# cannot be run now fails the start instead of showing as a child that ended with 255.
# A helper gets the standard streams and no other descriptor (the message loop's
# socket pair, whatever else is open without close-on-exec), and starts with the
# signal handling every program the editor starts gets.
file(READ ${JUCE_MODULES_DIR}/juce_core/native/juce_posix_SharedCode.h posixshared)
rq5_juce_patch(posixshared [==[
        if (pipe (pipeHandles) == 0)
        {
            auto result = fork();

            if (result < 0)
            {
                close (pipeHandles[0]);
                close (pipeHandles[1]);
            }
            else if (result == 0)
            {
                // we're the child process..
                close (pipeHandles[0]);   // close the read handle

                if ((streamFlags & wantStdOut) != 0)
                    dup2 (pipeHandles[1], STDOUT_FILENO); // turns the pipe into stdout
                else
                    dup2 (open ("/dev/null", O_WRONLY), STDOUT_FILENO);

                if ((streamFlags & wantStdErr) != 0)
                    dup2 (pipeHandles[1], STDERR_FILENO);
                else
                    dup2 (open ("/dev/null", O_WRONLY), STDERR_FILENO);

                close (pipeHandles[1]);

                Array<char*> argv;

                for (auto& arg : arguments)
                    if (arg.isNotEmpty())
                        argv.add (const_cast<char*> (arg.toRawUTF8()));

                argv.add (nullptr);

                execvp (exe.toRawUTF8(), argv.getRawDataPointer());
                _exit (-1);
            }
            else
            {
                // we're the parent process..
                childPID = result;
                pipeHandle = pipeHandles[0];
                close (pipeHandles[1]); // close the write handle
            }
        }
]==] [==[
        if (pipe (pipeHandles) == 0)
        {
            Array<char*> argv;

            for (auto& arg : arguments)
                if (arg.isNotEmpty())
                    argv.add (const_cast<char*> (arg.toRawUTF8()));

            argv.add (nullptr);

            posix_spawn_file_actions_t actions;
            const ::SpawnAttributes attributes;
            pid_t result = 0;
            bool started = false;

            if (attributes.Get() != nullptr && posix_spawn_file_actions_init (&actions) == 0)
            {
                const auto toStream = [&] (int wanted, int stream)
                {
                    return (streamFlags & wanted) != 0
                        ? posix_spawn_file_actions_adddup2 (&actions, pipeHandles[1], stream)
                        : posix_spawn_file_actions_addopen (&actions, stream, "/dev/null", O_WRONLY, 0);
                };

                started = posix_spawn_file_actions_addclose (&actions, pipeHandles[0]) == 0
                       && toStream (wantStdOut, STDOUT_FILENO) == 0
                       && toStream (wantStdErr, STDERR_FILENO) == 0
                       && posix_spawn_file_actions_addclose (&actions, pipeHandles[1]) == 0
                       && posix_spawn_file_actions_addclosefrom_np (&actions, 3) == 0
                       && posix_spawnp (&result, exe.toRawUTF8(), &actions, attributes.Get(),
                                        argv.getRawDataPointer(), environ) == 0;
                posix_spawn_file_actions_destroy (&actions);
            }

            close (pipeHandles[1]); // close the write handle

            if (started)
            {
                childPID = result;
                pipeHandle = pipeHandles[0];
            }
            else
            {
                close (pipeHandles[0]);
            }
        }
]==] "a child process's start")
rq5_juce_patch(posixshared [==[
class ChildProcess::ActiveProcess
{
]==] [==[
} // namespace juce

#include <spawn.h>

#include "platform/SpawnAttributes.h"

extern char** environ;

namespace juce
{

class ChildProcess::ActiveProcess
{
]==] "the child process's spawn header")
rq5_juce_patched_module(juce_core juce_posix_SharedCode.h posixshared)

set(juce_sources)
foreach(module ${RQ5_JUCE_MODULES})
  if(module STREQUAL juce_core OR module STREQUAL juce_events OR module STREQUAL juce_gui_basics)
    list(APPEND juce_sources ${juce_patched_dir}/${module}/${module}.cpp)
  else()
    list(APPEND juce_sources ${JUCE_MODULES_DIR}/${module}/${module}.cpp)
  endif()
endforeach()
add_library(juce STATIC ${juce_sources})
# The patched modules' headers come first, so that everything built against the
# library sees the classes it was built with.
target_include_directories(juce SYSTEM PUBLIC ${juce_patched_dir} ${JUCE_MODULES_DIR} ${X11_INCLUDE_DIR})
target_include_directories(juce PRIVATE ${PROJECT_SOURCE_DIR})
set(juce_definitions
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_XINERAMA=0
  JUCE_USE_XSHM=1
  JUCE_USE_XRENDER=0
  JUCE_USE_XCURSOR=1
  JUCE_DONT_DECLARE_PROJECTINFO=1)
foreach(module ${RQ5_JUCE_MODULES})
  list(APPEND juce_definitions JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(juce PUBLIC ${juce_definitions})
target_compile_options(juce PRIVATE -w)
target_link_libraries(juce PUBLIC PkgConfig::JUCE_DEPS Threads::Threads ${CMAKE_DL_LIBS} rt PRIVATE platform)
