// The peer of the editor at rest: a bare Xlib window of the editor's size that
// paints itself on every expose and otherwise sleeps in XNextEvent.
#include <X11/Xlib.h>

#include <cstdio>

int main()
{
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
    for (;;)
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
}
