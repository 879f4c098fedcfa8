#pragma once

#include <sys/inotify.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/FileDescriptor.h"

// Counts, from its construction on, how often a file is put in place by a rename over
// it, the way the preference store writes its file. Its folder is made if missing.
class FileReplacements
{
public:
    explicit FileReplacements(const std::string& path)
        : name(path.substr(path.rfind('/') + 1)), events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        const std::string folder = path.substr(0, path.rfind('/'));
        std::filesystem::create_directories(folder);
        // The kernel folds an event into an identical one still unread; the other events
        // of each write (its temporary made and moved away) keep the renames apart.
        watching = events.IsValid() &&
                   ::inotify_add_watch(events.Get(), folder.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO) >= 0;
    }

    // -1 when the folder could not be watched. The kernel queues an event as the rename
    // happens, so every write that has returned is counted.
    int Count()
    {
        if (!watching)
            return -1;
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (ssize_t n; (n = ::read(events.Get(), buffer, sizeof buffer)) > 0;)
        {
            for (ssize_t at = 0; at < n;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name == event->name)
                    ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    std::string name;
    FileDescriptor events;
    bool watching = false;
    int count = 0;
};
