// Prints the size of the pointer's current cursor on the X display named by $DISPLAY, as
// "<width>x<height>", for the real-window tests: screenshots do not show the cursor.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: cannot open the X display\n");
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    XFixesCursorImage* image = XFixesQueryExtension(display, &eventBase, &errorBase) ? XFixesGetCursorImage(display) : nullptr;
    if (!image) {
        std::fprintf(stderr, "cursor_probe: the X server does not tell the cursor's image\n");
        XCloseDisplay(display);
        return 1;
    }
    std::printf("%dx%d\n", image->width, image->height);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
