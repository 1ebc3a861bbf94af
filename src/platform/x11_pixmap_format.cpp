/*
 * Finds a depth's pixel size by searching the formats Xlib lists for the display.
 */
#include "platform/x11_pixmap_format.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktop {

int X11BitsPerPixel(Display* display, int depth)
{
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    // A null list skips the loop, leaving 0.
    for (int i = 0; formats && i < count; ++i) {
        if (formats[i].depth == depth)
            bits = formats[i].bits_per_pixel;
    }
    if (formats)
        XFree(formats);
    return bits;
}

}
