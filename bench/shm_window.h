#pragma once

#include "desktop/rect_bands.h"
#include "gfx/pixel_view.h"
#include "gfx/rect.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <span>
#include <vector>

// A borderless X11 window over the primary monitor's work area, whose pixels live in one MIT-SHM
// image of its size, 0x00RRGGBB words, shown the way the game's X11 presenter shows its frames:
// the changed rectangles as one y-x banded clip and one shared put of the box around them, whose
// completion event says that the server has read the image.
//
// Every X error ends the program (Xlib's own handler): a reference that fell back to any other
// way of showing its pixels would measure something else.
class ShmWindow {
public:
    // Throws std::runtime_error when there is no display, its pixels are not 32-bit 0x00RRGGBB
    // words, or it does not speak MIT-SHM; a server that cannot attach the segment (one on another
    // machine) ends the program with an X error.
    ShmWindow();
    ~ShmWindow();
    ShmWindow(const ShmWindow&) = delete;
    ShmWindow& operator=(const ShmWindow&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The image's pixels. Call WaitUntilRead before writing into them.
    gfx::PixelView Frame() const;

    // Shows `rects`, cut to the window.
    void Present(std::span<const gfx::Rect> rects);
    // Reads events until the server has read every put so far.
    void WaitUntilRead();
    // Reads the events that have arrived, without waiting.
    void ReadArrivedEvents();
    // Whether a key or mouse press has come: the user asks the program to end.
    bool EndAsked() const { return m_endAsked; }
    // The connection's socket, to sleep in poll() on.
    int Socket() const;

private:
    void Handle(const XEvent& event);

    Display* m_display { nullptr };
    Window m_window { 0 };
    GC m_gc { nullptr };
    XImage* m_image { nullptr };
    XShmSegmentInfo m_segment {}; // the image refers to it for as long as it lives
    int m_completionEvent { 0 };
    int m_unread { 0 };
    bool m_endAsked { false };
    int m_width { 0 };
    int m_height { 0 };
    desktop::RectBands m_bands;
    std::vector<XRectangle> m_clip; // kept, so that a present allocates nothing
};
