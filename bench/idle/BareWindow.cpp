// The peer of the editor at rest: a bare Xlib window of the editor's size that
// paints itself on every expose and otherwise sleeps. With --pulse it also does the
// least a pulsing lamp needs: every 50 ms it wakes and fills the lamp's rectangle
// of the lamp's size with the next shade.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>

int main(int argc, char** argv)
{
    const bool pulse = argc > 1 && std::strcmp(argv[1], "--pulse") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "rq5-bare-window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    using Clock = std::chrono::steady_clock;
    constexpr auto kStep = std::chrono::milliseconds(50);
    auto nextStep = Clock::now() + kStep;
    unsigned long shade = 0;
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0)
            {
                XSetForeground(display, gc, 0x808080);
                XFillRectangle(display, window, gc, 0, 0, 640, 480);
                XFlush(display);
            }
        }
        int timeout = -1;
        if (pulse)
        {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextStep - Clock::now());
            if (left.count() <= 0)
            {
                shade = (shade + 0x101010) & 0xffffff;
                XSetForeground(display, gc, shade);
                XFillRectangle(display, window, gc, 297, 408, 63, 19);
                XFlush(display);
                nextStep += kStep;
                continue;
            }
            timeout = static_cast<int>(left.count());
        }
        pollfd watched{ConnectionNumber(display), POLLIN, 0};
        poll(&watched, 1, timeout);
    }
}
