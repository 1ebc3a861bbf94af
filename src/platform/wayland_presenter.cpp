/*
 * Draws a window's frames through shared-memory buffers that take turns between the program and
 * the compositor. After Resize has made the buffers, PaintTarget picks one the compositor does not
 * hold, brings it up to date from the newest frame and hands out its pixels; Present notes what
 * the other buffers now lack, then attaches, damages and commits. Release and scale events arrive
 * on a private queue and take effect only when a method here dispatches it. The indices m_painted
 * and m_newest tie these steps together, and both are -1 after a Resize.
 */
#include "platform/wayland_presenter.h"

#include "platform/wayland_fractional_scale.h"

#include <SDL_syswm.h>
#include <fractional-scale-v1-client-protocol.h>
#include <viewporter-client-protocol.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace desktop {

namespace {

// Past this many rectangles a buffer's missing parts are copied forward as one frame-wide
// rectangle: a window hidden for long keeps painting, and its list would grow without end.
constexpr std::size_t MaxRectsBehind = 256;
// Buffers made before the presenter waits for the compositor to release one.
constexpr std::size_t MaxBuffers = 3;

}

// The protocol objects that the presenter's other objects are made from. The destructor tests each
// pointer, so it also cleans up a set that was only partly filled when the constructor threw. The
// queue goes last because the others are attached to it.
struct WaylandPresenter::Globals {
    wl_event_queue* queue { nullptr };
    wl_display* display { nullptr }; // a wrapper of SDL's display whose objects use `queue`
    wl_registry* registry { nullptr };
    wl_shm* shm { nullptr };
    wp_viewporter* viewporter { nullptr };
    wp_fractional_scale_manager_v1* fractionalScale { nullptr };

    ~Globals()
    {
        if (fractionalScale)
            wp_fractional_scale_manager_v1_destroy(fractionalScale);
        if (viewporter)
            wp_viewporter_destroy(viewporter);
        if (shm)
            wl_shm_destroy(shm);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_proxy_wrapper_destroy(display);
        if (queue)
            wl_event_queue_destroy(queue);
    }
};

// One frame's memory and its wl_buffer. Pixels may be written only while `held` is false. `behind`
// is empty in the newest buffer, and in another it lists the areas where that buffer may differ
// from the newest.
struct WaylandPresenter::Buffer {
    wl_buffer* buffer { nullptr };
    void* pixels { nullptr };
    std::size_t bytes { 0 };
    bool held { false };              // by the compositor, between a commit and its release
    std::vector<gfx::Rect> behind {}; // painted in later frames, not yet in this buffer

    ~Buffer()
    {
        // The compositor keeps its own mapping of a buffer it still shows.
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels)
            munmap(pixels, bytes);
    }
};

namespace {

// Binds `global` at version 1 at the first offer of its interface.
template<typename Global>
void BindOnce(Global*& global, const wl_interface& wanted, wl_registry* registry, std::uint32_t name, const char* interface)
{
    if (!global && std::strcmp(interface, wanted.name) == 0)
        global = static_cast<Global*>(wl_registry_bind(registry, name, &wanted, 1));
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) { }

void OnRelease(void* data, wl_buffer*)
{
    *static_cast<bool*>(data) = false;
}

const wl_buffer_listener BufferListener { OnRelease };

}

// Runs once for each announced global; BindOnce ignores a name that does not match, so at most one
// of the three calls binds it.
void WaylandPresenter::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    BindOnce(globals->shm, wl_shm_interface, registry, name, interface);
    BindOnce(globals->viewporter, wp_viewporter_interface, registry, name, interface);
    BindOnce(globals->fractionalScale, wp_fractional_scale_manager_v1_interface, registry, name, interface);
}

WaylandPresenter::WaylandPresenter(SDL_Window* window, bool exactScale)
    : m_window(window)
    , m_globals(std::make_unique<Globals>())
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        throw std::runtime_error("the game's window is not a Wayland window, so it cannot be drawn into");
    if (!info.info.wl.display || !info.info.wl.surface)
        throw std::runtime_error("SDL gives no Wayland surface for the game's window, so it cannot be drawn into");
    m_display = info.info.wl.display;
    m_surface = info.info.wl.surface;

    wl_display* display = info.info.wl.display;
    Globals& globals = *m_globals;
    globals.queue = wl_display_create_queue(display);
    globals.display = globals.queue ? static_cast<wl_display*>(wl_proxy_create_wrapper(display)) : nullptr;
    if (!globals.display)
        throw std::bad_alloc();
    // Set before the registry is made: objects inherit the queue of the one they are created from,
    // so the registry, the globals and the buffers all land on this queue, and SDL's dispatching
    // of its own does not run their listeners.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals.display), globals.queue);
    globals.registry = wl_display_get_registry(globals.display);
    if (!globals.registry)
        throw std::bad_alloc();
    static const wl_registry_listener registryListener { &WaylandPresenter::OnGlobal, OnGlobalRemoved };
    wl_registry_add_listener(globals.registry, &registryListener, &globals);
    // OnGlobal runs inside this call, so the pointers tested below are final once it returns.
    if (wl_display_roundtrip_queue(display, globals.queue) < 0)
        throw std::runtime_error("the connection to the Wayland compositor failed while the game's window was made");
    if (!globals.shm)
        throw std::runtime_error("the Wayland compositor offers no shared-memory buffers (wl_shm) to draw the game's window with");
    if (exactScale) {
        if (!globals.viewporter || !globals.fractionalScale)
            throw std::runtime_error(
                "the Wayland compositor no longer offers the viewport and the fractional scale (wp_viewporter, "
                "wp_fractional_scale_v1) that it offered when the game started");
        m_fractionalScale = std::make_unique<WaylandFractionalScale>(info.info.wl.surface, globals.viewporter, globals.fractionalScale);
    }
}

WaylandPresenter::~WaylandPresenter()
{
    // Buffers and the scale's objects sit on the queue that Globals destroys, so they have to go
    // before it.
    m_buffers.clear();
    m_fractionalScale.reset();
    m_globals.reset();
    // Sent now: SDL closes the connection after this without flushing it first.
    wl_display_flush(static_cast<wl_display*>(m_display));
}

// Makes one buffer of m_width x m_height, which Resize must have set and checked. Whatever `made`
// owns already is freed when a later step throws; the descriptor is not among it, so each failing
// path closes it by hand.
std::unique_ptr<WaylandPresenter::Buffer> WaylandPresenter::MakeBuffer()
{
    const int stride = m_width * static_cast<int>(sizeof(gfx::Color));
    auto made = std::make_unique<Buffer>();
    made->bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(m_height);
    const int fd = memfd_create("snowfall-frame", MFD_CLOEXEC);
    if (fd < 0)
        throw std::bad_alloc();
    // Reserved now, so that a lack of memory is an error here rather than a SIGBUS at painting.
    if (posix_fallocate(fd, 0, static_cast<off_t>(made->bytes)) != 0) {
        close(fd);
        throw std::bad_alloc();
    }
    void* pixels = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        throw std::bad_alloc();
    }
    made->pixels = pixels;
    wl_shm_pool* pool = wl_shm_create_pool(m_globals->shm, fd, static_cast<std::int32_t>(made->bytes));
    // The request carries its own duplicate of the descriptor and the mapping outlives it, so it
    // can be closed whether or not the pool was made.
    close(fd);
    if (!pool)
        throw std::bad_alloc();
    made->buffer = wl_shm_pool_create_buffer(pool, 0, m_width, m_height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, so the pool object is not needed after this.
    wl_shm_pool_destroy(pool);
    if (!made->buffer)
        throw std::bad_alloc();
    // The listener keeps the address of `held`. It stays valid when m_buffers grows because the
    // vector moves the unique_ptrs, not the Buffers.
    wl_buffer_add_listener(made->buffer, &BufferListener, &made->held);
    return made;
}

void WaylandPresenter::Resize(int width, int height, int scale, int windowWidth, int windowHeight)
{
    // Pool size and stride are signed 32-bit numbers in the protocol. At four bytes a pixel the
    // limit is 536870911 pixels: 20000 x 20000 passes, 25000 x 25000 is refused.
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > INT32_MAX / sizeof(gfx::Color))
        throw std::bad_alloc();
    const int oldWidth = m_width;
    const int oldHeight = m_height;
    m_width = width;
    m_height = height;
    // Both new buffers are made before the old ones are touched. MakeBuffer reads m_width and
    // m_height, so these change first and are put back if it throws.
    std::vector<std::unique_ptr<Buffer>> made;
    try {
        made.push_back(MakeBuffer());
        made.push_back(MakeBuffer());
    } catch (...) {
        m_width = oldWidth;
        m_height = oldHeight;
        throw;
    }
    // The old frame's pixels mean nothing at the new size: the window system paints it all.
    m_buffers = std::move(made);
    m_scale = scale;
    m_windowWidth = windowWidth;
    m_windowHeight = windowHeight;
    // The old buffers are unmapped by now, so a view from an earlier PaintTarget must not be used
    // any more. The new ones are both zero-filled and so agree with each other, which is why their
    // `behind` lists can start empty.
    m_painted = -1;
    m_newest = -1;
    m_unsent.clear();
}

int WaylandPresenter::ReleasedBuffer()
{
    wl_display* display = static_cast<wl_display*>(m_display);
    // Handles the releases that have been read from the connection already, without blocking, so
    // that `held` is current before the search.
    if (wl_display_dispatch_queue_pending(display, m_globals->queue) < 0)
        return -1;
    for (;;) {
        // The newest frame's buffer first, where the compositor has let it go: nothing to copy.
        if (m_newest >= 0 && !m_buffers[m_newest]->held)
            return m_newest;
        for (std::size_t i = 0; i < m_buffers.size(); ++i) {
            if (!m_buffers[i]->held)
                return static_cast<int>(i);
        }
        if (m_buffers.size() < MaxBuffers) {
            // Reached only when all buffers are held. MakeBuffer may throw std::bad_alloc here,
            // which passes out through PaintTarget with m_painted still -1.
            m_buffers.push_back(MakeBuffer());
            // It holds none of the frames so far.
            if (m_newest >= 0)
                m_buffers.back()->behind.push_back({ 0, 0, m_width, m_height });
            return static_cast<int>(m_buffers.size()) - 1;
        }
        // Blocks until this queue has an event. That may be a preferred scale rather than a
        // release, hence the loop.
        if (wl_display_dispatch_queue(display, m_globals->queue) < 0)
            return -1;
    }
}

// Copies the listed rectangles from the newest buffer. With frame 1 in buffer 0 and that one still
// held, buffer 1 gets frame 1's rectangles before frame 2 is painted over them. Reading from a
// held buffer is allowed; only writing is not.
void WaylandPresenter::CopyForward(Buffer& buffer)
{
    // This test also guards the index below: a list gets entries only when there is a newest
    // frame, so m_newest is not -1 past this point.
    if (buffer.behind.empty())
        return;
    const Buffer& newest = *m_buffers[m_newest];
    const std::size_t stride = static_cast<std::size_t>(m_width) * sizeof(gfx::Color);
    const gfx::Rect bounds { 0, 0, m_width, m_height };
    for (const gfx::Rect& behind : buffer.behind) {
        const gfx::Rect r = behind.Intersect(bounds);
        if (r.Empty())
            continue;
        const std::size_t offset = static_cast<std::size_t>(r.y) * stride + static_cast<std::size_t>(r.x) * sizeof(gfx::Color);
        const auto* from = static_cast<const unsigned char*>(newest.pixels) + offset;
        auto* to = static_cast<unsigned char*>(buffer.pixels) + offset;
        // Row by row, as the bytes between two rows of the rectangle lie outside it.
        for (int row = 0; row < r.h; ++row)
            std::memcpy(to + row * stride, from + row * stride, static_cast<std::size_t>(r.w) * sizeof(gfx::Color));
    }
    buffer.behind.clear();
}

gfx::PixelView WaylandPresenter::PaintTarget()
{
    if (m_buffers.empty())
        return {};
    // A buffer already handed out is returned again until it is committed, with what was painted
    // in it so far; the catching up is done once, when it is chosen.
    if (m_painted < 0) {
        m_painted = ReleasedBuffer();
        if (m_painted < 0)
            return {};
        CopyForward(*m_buffers[m_painted]);
    }
    return { static_cast<gfx::Color*>(m_buffers[m_painted]->pixels), m_width, m_height, m_width };
}

bool WaylandPresenter::TakeScaleChange()
{
    if (!m_fractionalScale)
        return false;
    // Runs OnPreferredScale for events that were read already. It reads nothing from the
    // connection itself, so it does not block.
    wl_display_dispatch_queue_pending(static_cast<wl_display*>(m_display), m_globals->queue);
    return m_fractionalScale->TakeChange();
}

bool WaylandPresenter::ConnectionLost() const
{
    return wl_display_get_error(static_cast<wl_display*>(m_display)) != 0;
}

// Records the damage first and sends second, so that a hidden window's frames are still accounted
// for. `rects` are in buffer pixels and must cover everything painted since the last call: what
// they leave out is neither sent as damage nor copied to the other buffers.
void WaylandPresenter::Present(std::span<const gfx::Rect> rects)
{
    if (m_painted < 0 || rects.empty())
        return;
    const gfx::Rect bounds { 0, 0, m_width, m_height };
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        if (static_cast<int>(i) == m_painted)
            continue;
        std::vector<gfx::Rect>& behind = m_buffers[i]->behind;
        behind.insert(behind.end(), rects.begin(), rects.end());
        // A list of 250 that gains 10 becomes one rectangle, which covers all the entries it
        // replaces.
        if (behind.size() > MaxRectsBehind)
            behind.assign(1, bounds);
    }
    m_newest = m_painted;
    m_unsent.insert(m_unsent.end(), rects.begin(), rects.end());
    if (m_unsent.size() > MaxRectsBehind)
        m_unsent.assign(1, bounds);
    // A hidden window's surface has no role the compositor configured: the frame goes with the
    // first present after the window is shown again, painted on in the same buffer meanwhile.
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN)
        return;

    Buffer& buffer = *m_buffers[m_painted];
    wl_surface* surface = static_cast<wl_surface*>(m_surface);
    // damage_buffer exists only from a certain surface version on, and SDL chose the version when
    // it made the surface. Sending it to an older one would be a protocol error, which ends the
    // connection.
    const bool damagesBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    // Scale, destination, buffer and damage are pending state that the commit applies together, so
    // the compositor never shows the new buffer at the old size.
    wl_surface_set_buffer_scale(surface, m_scale);
    if (m_fractionalScale)
        m_fractionalScale->SetDestination(m_windowWidth, m_windowHeight);
    wl_surface_attach(surface, buffer.buffer, 0, 0);
    for (const gfx::Rect& rect : m_unsent) {
        const gfx::Rect r = rect.Intersect(bounds);
        if (r.Empty())
            continue;
        if (damagesBuffer) {
            wl_surface_damage_buffer(surface, r.x, r.y, r.w, r.h);
        } else if (m_fractionalScale) {
            // Window coordinates lie across buffer pixels there: the whole window.
            wl_surface_damage(surface, 0, 0, m_windowWidth, m_windowHeight);
        } else {
            // In window coordinates, grown to whole ones.
            const int left = r.x / m_scale;
            const int top = r.y / m_scale;
            // The left and top edges round down, the right and bottom ones up. At scale 2, buffer
            // columns 3 to 7 become left 1 and width (7 + 1) / 2 - 1 = 3, which covers columns 2
            // to 8.
            wl_surface_damage(surface, left, top, (r.Right() + m_scale - 1) / m_scale - left, (r.Bottom() + m_scale - 1) / m_scale - top);
        }
    }
    wl_surface_commit(surface);
    wl_display_flush(static_cast<wl_display*>(m_display));
    // The flush dispatches no events, so this commit's release cannot have been handled before the
    // flag is set.
    buffer.held = true;
    m_unsent.clear();
    // Makes the next PaintTarget look for a released buffer; m_newest still names this one as the
    // source to copy from.
    m_painted = -1;
}

}
