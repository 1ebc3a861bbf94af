#pragma once

// Xlib's display type, declared here so that only the x11_*.cpp files include Xlib's headers.
struct _XDisplay;

namespace desktop {

// The bits a pixel of `depth` takes in the X server's images (its pixmap format for that depth),
// or 0 when the server lists none.
int X11BitsPerPixel(_XDisplay* display, int depth);

}
