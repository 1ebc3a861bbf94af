#include "platform/x11_presenter.h"

#include "platform/x11_error_filter.h"
#include "platform/x11_pixmap_format.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace desktop {

namespace {

constexpr int NativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

const char* VisualClassName(int visualClass)
{
    switch (visualClass) {
    case StaticGray: return "static grey";
    case GrayScale: return "grey-scale";
    case StaticColor: return "static colour";
    case PseudoColor: return "pseudo-colour";
    case DirectColor: return "direct colour";
    default: return "true colour";
    }
}

// The format of pixels of `visual` at `depth`, or nothing when the program cannot draw them.
std::optional<WindowPixelFormat> FormatOf(Display* display, const Visual* visual, int depth)
{
    // SDL makes its windows with a direct-colour visual where the screen has one, and gives it
    // a linear colour map: its pixels are then laid out and shown as true-colour ones.
    if (visual->c_class != TrueColor && visual->c_class != DirectColor)
        return std::nullopt;
    return TrueColorFormat(X11BitsPerPixel(display, depth), static_cast<std::uint32_t>(visual->red_mask),
        static_cast<std::uint32_t>(visual->green_mask), static_cast<std::uint32_t>(visual->blue_mask));
}

}

struct X11Presenter::Image {
    Display* display { nullptr };
    XImage* image { nullptr };
    XShmSegmentInfo segment {};
    bool shared { false };
    std::vector<XRectangle> clip; // a shared put's clip, kept so that a present allocates nothing

    ~Image()
    {
        if (shared) {
            XShmDetach(display, &segment);
            image->data = nullptr;
            XDestroyImage(image);
            shmdt(segment.shmaddr);
        } else if (image) {
            XDestroyImage(image); // frees the pixels too
        }
    }
};

X11Presenter::X11Presenter()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("the X display could not be opened a second time to draw the game's window");
    m_display = display;
    m_windowManager = X11WindowManagerState { display };
    CountErrorsOf(display);

    const int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (!FormatOf(display, visual, depth)) {
        std::string name = DisplayString(display);
        XCloseDisplay(display);
        m_display = nullptr;
        CountErrorsOf(nullptr);
        throw std::runtime_error("the X display \"" + name + "\" shows " + std::to_string(depth) + "-bit "
            + VisualClassName(visual->c_class) + " pixels, which the game cannot draw. Run the X server with a screen "
            + "of 15, 16, 24 or 30 bits (for Xvfb: -screen 0 1024x768x24)");
    }

    int major = 0;
    int minor = 0;
    Bool sharedPixmaps = False;
    if (XShmQueryVersion(display, &major, &minor, &sharedPixmaps) && ImageByteOrder(display) == NativeByteOrder) {
        m_sharedMemory = true;
        m_completionEvent = XShmGetEventBase(display) + ShmCompletion;
    }
}

X11Presenter::~X11Presenter()
{
    if (!m_display)
        return;
    WaitUntilRead();
    m_image.reset();
    if (m_gc)
        XFreeGC(AsDisplay(m_display), static_cast<GC>(m_gc));
    XCloseDisplay(AsDisplay(m_display));
    CountErrorsOf(nullptr);
}

namespace {

Window X11WindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw std::runtime_error("the game's window is not an X11 window");
    return info.info.x11.window;
}

}

bool X11Presenter::OnDefaultScreen(SDL_Window* window)
{
    XWindowAttributes attributes {};
    Display* display = AsDisplay(m_display);
    return XGetWindowAttributes(display, X11WindowOf(window), &attributes) && attributes.root == DefaultRootWindow(display);
}

void X11Presenter::Attach(SDL_Window* window)
{
    Display* display = AsDisplay(m_display);
    WaitUntilRead();
    m_image.reset();
    m_width = 0;
    m_height = 0;
    if (m_gc)
        XFreeGC(display, static_cast<GC>(m_gc));
    m_gc = nullptr;
    m_clipSet = false;

    m_window = X11WindowOf(window);
    m_windowManager.Attach(m_window);
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, m_window, &attributes))
        throw std::runtime_error("the game's window vanished as it was made");
    std::optional<WindowPixelFormat> format = FormatOf(display, attributes.visual, attributes.depth);
    if (!format)
        throw std::runtime_error("the game's window was made with " + std::to_string(attributes.depth)
            + "-bit pixels, which the game cannot draw");
    m_format = *format;
    m_visual = attributes.visual;
    m_depth = attributes.depth;
    XGCValues values {};
    values.graphics_exposures = False;
    m_gc = XCreateGC(display, m_window, GCGraphicsExposures, &values);
    WatchForLossOf(m_window);
}

std::unique_ptr<X11Presenter::Image> X11Presenter::MakeSharedImage(int width, int height)
{
    Display* display = AsDisplay(m_display);
    auto made = std::make_unique<Image>();
    made->display = display;
    made->image = XShmCreateImage(display, static_cast<Visual*>(m_visual), static_cast<unsigned>(m_depth), ZPixmap, nullptr,
        &made->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!made->image)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(made->image->bytes_per_line) * static_cast<std::size_t>(height);
    made->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (made->segment.shmid < 0) {
        XDestroyImage(made->image);
        made->image = nullptr;
        return nullptr;
    }
    void* address = shmat(made->segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(made->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(made->image);
        made->image = nullptr;
        return nullptr;
    }
    made->segment.shmaddr = made->image->data = static_cast<char*>(address);
    made->segment.readOnly = True;
    // The one round trip of a new frame: a server on another machine refuses the segment, and
    // only then is the frame sent in the requests themselves from now on.
    const unsigned long errorsBefore = CountedErrors();
    XShmAttach(display, &made->segment);
    XSync(display, False);
    shmctl(made->segment.shmid, IPC_RMID, nullptr); // freed once both sides let go
    if (CountedErrors() != errorsBefore) {
        m_sharedMemory = false;
        made->image->data = nullptr;
        XDestroyImage(made->image);
        made->image = nullptr;
        shmdt(address);
        return nullptr;
    }
    made->shared = true;
    return made;
}

std::unique_ptr<X11Presenter::Image> X11Presenter::MakeImage(int width, int height)
{
    if (m_sharedMemory) {
        if (auto shared = MakeSharedImage(width, height))
            return shared;
    }
    Display* display = AsDisplay(m_display);
    auto made = std::make_unique<Image>();
    made->display = display;
    made->image = XCreateImage(display, static_cast<Visual*>(m_visual), static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!made->image)
        throw std::bad_alloc();
    made->image->byte_order = NativeByteOrder;
    made->image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(made->image->bytes_per_line) * static_cast<std::size_t>(height)));
    if (!made->image->data)
        throw std::bad_alloc();
    return made;
}

void X11Presenter::Resize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    if (width <= 0 || height <= 0 || !m_gc)
        return;
    WaitUntilRead();
    std::unique_ptr<Image> image = MakeImage(width, height);
    gfx::Bitmap converted(gfx::PixelRole::PaintTarget);
    if (!m_format.IsPaintFormat())
        converted.Resize(width, height);
    m_image = std::move(image);
    m_converted = std::move(converted);
    m_width = width;
    m_height = height;
}

gfx::PixelView X11Presenter::PaintTarget()
{
    if (!m_image)
        return {};
    if (!m_format.IsPaintFormat())
        return gfx::PixelView(m_converted);
    WaitUntilRead();
    XImage* image = m_image->image;
    return { reinterpret_cast<gfx::Color*>(image->data), m_width, m_height, image->bytes_per_line / 4 };
}

void X11Presenter::Present(std::span<const gfx::Rect> rects)
{
    if (!m_image)
        return;
    Display* display = AsDisplay(m_display);
    XImage* image = m_image->image;
    const gfx::Rect bounds { 0, 0, m_width, m_height };
    const bool converted = !m_format.IsPaintFormat();
    if (converted)
        WaitUntilRead();
    m_frame.clear();
    gfx::Rect box;
    for (const gfx::Rect& rect : rects) {
        const gfx::Rect r = rect.Intersect(bounds);
        if (r.Empty())
            continue;
        if (converted) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                unsigned char* row = reinterpret_cast<unsigned char*>(image->data) + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
                ConvertPixels(m_converted.Row(y) + r.x, r.w, m_format, row + static_cast<std::ptrdiff_t>(r.x) * m_format.BytesPerPixel());
            }
        }
        m_frame.push_back(r);
        box = box.Empty() ? r : box.Union(r);
    }
    if (m_frame.empty())
        return;
    // X11 coordinates are 16 bits wide; a window is never larger.
    auto asX = [](const gfx::Rect& r) {
        return XRectangle { static_cast<short>(r.x), static_cast<short>(r.y), static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h) };
    };
    GC gc = static_cast<GC>(m_gc);
    if (m_image->shared) {
        // Two requests for the whole frame, however many rectangles: the rectangles as the
        // clip, and one put of the box around them, whose completion event says that the server
        // has read them. The clip goes in y-x bands, which the server takes as they are; a clip
        // in any other order it sorts and merges into bands itself, at a cost of more than the
        // copy of the pixels.
        if (m_unread == 0)
            m_errorsSeen = CountedErrors();
        const std::span<const gfx::Rect> bands = m_bands.Cut(m_frame);
        std::vector<XRectangle>& clip = m_image->clip;
        clip.clear();
        for (const gfx::Rect& band : bands)
            clip.push_back(asX(band));
        XSetClipRectangles(display, gc, 0, 0, clip.data(), static_cast<int>(clip.size()), YXBanded);
        m_clipSet = true;
        XShmPutImage(display, m_window, gc, image, box.x, box.y, box.x, box.y, static_cast<unsigned>(box.w),
            static_cast<unsigned>(box.h), True);
        ++m_unread;
    } else {
        // Pixels sent in the requests themselves: only the rectangles, one request each.
        if (m_clipSet)
            XSetClipMask(display, gc, None);
        m_clipSet = false;
        for (const gfx::Rect& r : m_frame) {
            const XRectangle x = asX(r);
            XPutImage(display, m_window, gc, image, x.x, x.y, x.x, x.y, x.width, x.height);
        }
    }
    XFlush(display);
}

void X11Presenter::WaitUntilRead()
{
    Display* display = AsDisplay(m_display);
    // A frame's last shared put ends in a completion event or, when it failed, in an error (as
    // does any other put that failed). Errors may also have been read by another request's reply
    // meanwhile; a window destroyed by someone else reads nothing any more at all.
    while (m_unread > 0) {
        while (m_unread > 0 && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == m_completionEvent)
                --m_unread;
        }
        const unsigned long errors = CountedErrors();
        m_unread -= static_cast<int>(std::min<unsigned long>(errors - m_errorsSeen, static_cast<unsigned long>(std::max(m_unread, 0))));
        m_errorsSeen = errors;
        if (m_unread <= 0 || WatchedWindowLost())
            break;
        pollfd socket { ConnectionNumber(display), POLLIN, 0 };
        poll(&socket, 1, -1);
    }
    m_unread = 0;
}

}
