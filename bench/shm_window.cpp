/*
 * Opens an X11 window backed by one shared-memory image, so that presenting sends the server
 * rectangles rather than pixels. Present raises m_unread for each put, and Handle lowers it when a
 * completion event arrives; at zero the image may be written again. Both event loops feed Handle,
 * which itself calls Present on an exposure. For each new frame the caller runs WaitUntilRead,
 * writes through Frame, then calls Present.
 */
#include "shm_window.h"

#include "platform/x11_desktop_geometry.h"
#include "platform/x11_pixmap_format.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <bit>
#include <stdexcept>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace {

// Asks a window manager for no frame and no title bar (the Motif hints, which every current one
// reads): flags 2 says that the decorations field is set, and it is 0.
void AskForNoDecorations(Display* display, Window window)
{
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits.
    const long hints[5] = { 2, 0, 0, 0, 0 };
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

// Pixels are written as native 32-bit words and never converted, so size, masks and byte order
// must all match; the order is checked because the server's may differ from this machine's.
bool HasXrgbPixels(Display* display, const Visual* visual, int depth)
{
    const int bits = desktop::X11BitsPerPixel(display, depth);
    return visual->c_class == TrueColor && bits == 32 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00
        && visual->blue_mask == 0xFF && ImageByteOrder(display) == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

}

ShmWindow::ShmWindow()
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        throw std::runtime_error("cannot open the X display");
    Display* display = m_display;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    int major = 0;
    int minor = 0;
    Bool sharedPixmaps = False;
    if (!HasXrgbPixels(display, visual, depth) || !XShmQueryVersion(display, &major, &minor, &sharedPixmaps)) {
        XCloseDisplay(display);
        throw std::runtime_error("the X display needs 32-bit 0x00RRGGBB pixels and MIT-SHM");
    }
    // The server assigns extension event numbers, so this type is known only at run time.
    m_completionEvent = XShmGetEventBase(display) + ShmCompletion;

    const gfx::Rect area = desktop::ReadPrimaryWorkArea(display, false);
    m_width = area.w;
    m_height = area.h;
    XSetWindowAttributes attributes {};
    attributes.event_mask = KeyPressMask | ButtonPressMask | ExposureMask;
    m_window = XCreateWindow(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.w),
        static_cast<unsigned>(area.h), 0, depth, InputOutput, visual, CWEventMask, &attributes);
    XSizeHints place {};
    place.flags = USPosition | USSize;
    place.x = area.x;
    place.y = area.y;
    place.width = area.w;
    place.height = area.h;
    XSetWMNormalHints(display, m_window, &place);
    XStoreName(display, m_window, "physical_floor");
    // Names the process that shows the window, as SDL does for the game's, so that tools that find
    // a window by its program's process id find this one too.
    const long pid = getpid();
    XChangeProperty(display, m_window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    AskForNoDecorations(display, m_window);
    XGCValues values {};
    values.graphics_exposures = False;
    m_gc = XCreateGC(display, m_window, GCGraphicsExposures, &values);

    m_image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &m_segment,
        static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    if (!m_image)
        throw std::runtime_error("XShmCreateImage failed");
    // Sized by the image's own bytes_per_line, which may include padding, rather than by width
    // times pixel size.
    m_segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(m_image->bytes_per_line) * static_cast<std::size_t>(m_height), IPC_CREAT | 0600);
    if (m_segment.shmid < 0)
        throw std::runtime_error("shmget failed");
    void* address = shmat(m_segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1))
        throw std::runtime_error("shmat failed");
    m_segment.shmaddr = m_image->data = static_cast<char*>(address);
    // Restricts only the server's attachment; this process attached with flags 0 and can still
    // write.
    m_segment.readOnly = True;
    XShmAttach(display, &m_segment);
    // The one round trip: the segment may be marked for removal only once the server holds it.
    XSync(display, False);
    // From here the segment disappears with its last attachment, even if the process is killed.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    XMapWindow(display, m_window);
}

ShmWindow::~ShmWindow()
{
    // The server may still be reading the last put, so the memory stays attached until its
    // completion has come.
    WaitUntilRead();
    XShmDetach(m_display, &m_segment);
    m_image->data = nullptr;
    XDestroyImage(m_image);
    shmdt(m_segment.shmaddr);
    XFreeGC(m_display, m_gc);
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

gfx::PixelView ShmWindow::Frame() const
{
    // The stride is counted in pixels, not bytes: a line of 4000 bytes is 1000 four-byte colours.
    return { reinterpret_cast<gfx::Color*>(m_image->data), m_width, m_height, m_image->bytes_per_line / static_cast<std::ptrdiff_t>(sizeof(gfx::Color)) };
}

int ShmWindow::Socket() const
{
    return ConnectionNumber(m_display);
}

void ShmWindow::Present(std::span<const gfx::Rect> rects)
{
    const gfx::Rect bounds { 0, 0, m_width, m_height };
    gfx::Rect box;
    for (const gfx::Rect& r : rects)
        box = box.Union(r.Intersect(bounds));
    // Leaves before the put, so m_unread counts no request that was not made.
    if (box.Empty())
        return;
    // Each band is cut to the window on its own: cut bands keep their y-x order.
    m_clip.clear();
    for (const gfx::Rect& band : m_bands.Cut(rects)) {
        const gfx::Rect r = band.Intersect(bounds);
        if (!r.Empty())
            m_clip.push_back({ static_cast<short>(r.x), static_cast<short>(r.y), static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h) });
    }
    XSetClipRectangles(m_display, m_gc, 0, 0, m_clip.data(), static_cast<int>(m_clip.size()), YXBanded);
    // The clip keeps the gaps inside the box untouched: two 10-pixel squares at x 10 and x 30 give
    // a box 30 wide, of which 20 columns are drawn. The final True asks for the completion event
    // that m_unread waits for.
    XShmPutImage(m_display, m_window, m_gc, m_image, box.x, box.y, box.x, box.y, static_cast<unsigned>(box.w),
        static_cast<unsigned>(box.h), True);
    ++m_unread;
    // The caller may next sleep in poll() on the socket, and a request still in Xlib's buffer
    // would not reach the server meanwhile.
    XFlush(m_display);
}

void ShmWindow::Handle(const XEvent& e)
{
    if (e.type == m_completionEvent) {
        --m_unread;
    } else if (e.type == KeyPress || e.type == ButtonPress) {
        m_endAsked = true;
    } else if (e.type == Expose) {
        // Shows the image as it stands, without redrawing it. Inside WaitUntilRead this raises
        // m_unread again, so the wait goes on until that put is read too.
        const gfx::Rect exposed { e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height };
        Present({ &exposed, 1 });
    }
}

// Returns at once when nothing is outstanding, otherwise blocks in XNextEvent. Key and mouse
// presses met on the way still reach Handle, so a request to end is not lost.
void ShmWindow::WaitUntilRead()
{
    while (m_unread > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        Handle(event);
    }
}

// Also takes events Xlib has already queued, which poll() on the socket would not report; run it
// before sleeping, or they would wait for the next wake.
void ShmWindow::ReadArrivedEvents()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        Handle(event);
    }
}
