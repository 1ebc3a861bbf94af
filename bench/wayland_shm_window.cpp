/*
 * Shows a maximised Wayland window whose frames lie in shared memory. The constructor binds the
 * globals, waits for the compositor's size and makes the first buffers. After that a frame is
 * painted through PaintTarget and handed over by Present, while Sleep waits for events between
 * frames. Buffers take turns: Present notes in the others what they now lack, and PaintTarget
 * copies those parts from the newest frame before anything is drawn. The listeners mostly set
 * fields, which the waiting and choosing methods read once events are dispatched.
 */
#include "wayland_shm_window.h"

#include "floor_wakes.h"

#include "xdg-shell-client-protocol.h"
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Buffers made before the window waits for the compositor to release one.
constexpr std::size_t MaxBuffers = 3;
// Past this many rectangles a buffer's missing parts are copied forward as one frame-wide
// rectangle, as the game's presenter does.
constexpr std::size_t MaxRectsBehind = 256;

// Called from the methods that dispatch or read events, not from a listener, so the exception does
// not have to pass through libwayland's C code.
[[noreturn]] void ConnectionLost()
{
    throw std::runtime_error("the connection to the Wayland compositor was lost");
}

}

// One frame of shared memory with its wl_buffer. The release listener is given the address of
// held, so a Buffer must stay where it was made; the window therefore keeps them through
// unique_ptr.
struct WaylandShmWindow::Buffer {
    wl_buffer* buffer { nullptr };
    void* pixels { nullptr };
    std::size_t bytes { 0 };
    bool held { false };              // by the compositor, between a commit and its release
    std::vector<gfx::Rect> behind {}; // painted in later frames, not yet in this buffer

    // Either member may still be null, since MakeBuffer can throw after creating the object but
    // before it has mapped the memory.
    ~Buffer()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels)
            munmap(pixels, bytes);
    }
};

// The listeners, which note what the compositor says in the window's fields.
struct WaylandShmWindowListeners {
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
    {
        static_cast<WaylandShmWindow*>(data)->Bind(registry, name, interface, version);
    }
    static void GlobalRemoved(void*, wl_registry*, std::uint32_t) { }

    static void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }

    static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*, const char*, std::int32_t) { }
    static void OutputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) { }
    static void OutputDone(void*, wl_output*) { }
    // Finds the output by its proxy. An output that sends no scale event keeps the 1 it was listed
    // with.
    static void OutputScale(void* data, wl_output* output, std::int32_t scale)
    {
        for (WaylandShmWindow::Output& known : static_cast<WaylandShmWindow*>(data)->m_outputs) {
            if (known.output == output)
                known.scale = scale;
        }
    }

    // Ends a configure sequence: the toplevel's event has already left its size in the pending
    // fields. The first real size is kept for good; a different one later, say 1280x700 after
    // 1280x720, only sets resized, which Sleep turns into an error. A sequence without a size
    // still counts as acked, so the constructor must check the width itself.
    static void Configure(void* data, xdg_surface* shellSurface, std::uint32_t serial)
    {
        WaylandShmWindow::Configure& configure = static_cast<WaylandShmWindow*>(data)->m_configure;
        xdg_surface_ack_configure(shellSurface, serial);
        configure.acked = true;
        // A size of 0 leaves it to the program.
        if (configure.pendingWidth <= 0 || configure.pendingHeight <= 0)
            return;
        if (configure.width == 0) {
            configure.width = configure.pendingWidth;
            configure.height = configure.pendingHeight;
        } else if (configure.pendingWidth != configure.width || configure.pendingHeight != configure.height) {
            configure.resized = true;
        }
    }
    // Only stores the size; it counts once the xdg_surface configure that follows is handled.
    static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*)
    {
        auto& configure = static_cast<WaylandShmWindow*>(data)->m_configure;
        configure.pendingWidth = width;
        configure.pendingHeight = height;
    }
    static void Close(void* data, xdg_toplevel*) { static_cast<WaylandShmWindow*>(data)->m_closeAsked = true; }

    // Here data is the buffer's held flag, as registered in MakeBuffer, not the window.
    static void Release(void* data, wl_buffer*) { *static_cast<bool*>(data) = false; }

    // libwayland keeps a pointer to a listener rather than a copy, so these tables need static
    // storage.
    static constexpr wl_registry_listener Registry { Global, GlobalRemoved };
    static constexpr xdg_wm_base_listener Shell { Ping };
    // The events of later versions than the ones bound never come.
    static constexpr wl_output_listener Output { OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr };
    static constexpr xdg_surface_listener ShellSurface { Configure };
    static constexpr xdg_toplevel_listener Toplevel { ToplevelConfigure, Close, nullptr, nullptr };
    static constexpr wl_buffer_listener Buffer { Release };
};

// Runs once per announced global. The first suitable compositor, shm and shell are kept, while
// outputs of version 2 or later are all collected. A global that is too old is passed over, and
// the constructor reports what is still null.
void WaylandShmWindow::Bind(wl_registry* registry, unsigned name, const char* interface, unsigned version)
{
    // wl_surface.damage_buffer, in buffer pixels, came with version 4 of the compositor.
    if (!m_compositor && std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
        m_compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (!m_shm && std::strcmp(interface, wl_shm_interface.name) == 0) {
        m_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (!m_shell && std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        m_shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(m_shell, &WaylandShmWindowListeners::Shell, this);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        // The scale event came with version 2.
        auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        m_outputs.push_back({ output, 1 });
        wl_output_add_listener(output, &WaylandShmWindowListeners::Output, this);
    }
}

WaylandShmWindow::WaylandShmWindow(int scale)
{
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        throw std::runtime_error("cannot connect to a Wayland compositor (WAYLAND_DISPLAY)");
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &WaylandShmWindowListeners::Registry, this);
    // The first round trip brings the globals, the second what the outputs say of themselves.
    if (wl_display_roundtrip(m_display) < 0 || wl_display_roundtrip(m_display) < 0)
        ConnectionLost();
    if (!m_compositor)
        throw std::runtime_error("the Wayland compositor offers no wl_compositor of version 4 (damage_buffer)");
    if (!m_shm)
        throw std::runtime_error("the Wayland compositor offers no shared-memory buffers (wl_shm)");
    if (!m_shell)
        throw std::runtime_error("the Wayland compositor offers no xdg_wm_base (xdg-shell)");
    // Settled before any buffer exists, because every buffer size below is a multiple of it.
    m_scale = OutputScale(scale);

    m_surface = wl_compositor_create_surface(m_compositor);
    m_shellSurface = xdg_wm_base_get_xdg_surface(m_shell, m_surface);
    xdg_surface_add_listener(m_shellSurface, &WaylandShmWindowListeners::ShellSurface, this);
    m_toplevel = xdg_surface_get_toplevel(m_shellSurface);
    xdg_toplevel_add_listener(m_toplevel, &WaylandShmWindowListeners::Toplevel, this);
    xdg_toplevel_set_title(m_toplevel, "wayland_floor");
    // Asked for before the first commit, so that the first configure can already carry the
    // maximised size.
    xdg_toplevel_set_maximized(m_toplevel);
    wl_surface_set_buffer_scale(m_surface, m_scale);
    // Committed without a buffer: the compositor answers with the size it gives the window.
    wl_surface_commit(m_surface);
    WaitForConfigure();
    if (m_configure.width == 0) {
        // A tiling compositor (sway) sizes a window only once the window is shown, which its first
        // buffer does: a blank one of one window coordinate until then.
        m_width = m_height = m_scale;
        const std::unique_ptr<Buffer> blank = MakeBuffer();
        wl_surface_attach(m_surface, blank->buffer, 0, 0);
        wl_surface_commit(m_surface);
        // Events are dispatched only inside WaitForConfigure, so clearing the flag after the
        // commit cannot lose an answer.
        m_configure.acked = false;
        WaitForConfigure();
    }
    if (m_configure.width == 0)
        throw std::runtime_error("the Wayland compositor left the maximised window's size to the program");
    // From window coordinates to buffer pixels: 1920x1080 at scale 2 gives frames of 3840x2160.
    m_width = m_configure.width * m_scale;
    m_height = m_configure.height * m_scale;
    // Nothing has been painted yet, so both start with nothing to catch up on. A third is made
    // only when these two are held.
    m_buffers.push_back(MakeBuffer());
    m_buffers.push_back(MakeBuffer());
}

// Objects go before what they were made from: the toplevel before its xdg_surface, that before the
// wl_surface, and the connection last because every proxy needs it.
WaylandShmWindow::~WaylandShmWindow()
{
    m_buffers.clear();
    if (m_toplevel)
        xdg_toplevel_destroy(m_toplevel);
    if (m_shellSurface)
        xdg_surface_destroy(m_shellSurface);
    if (m_surface)
        wl_surface_destroy(m_surface);
    for (const Output& output : m_outputs)
        wl_output_destroy(output.output);
    if (m_shell)
        xdg_wm_base_destroy(m_shell);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

// Blocks until a configure has been acked. To wait for another one, the caller clears acked first.
void WaylandShmWindow::WaitForConfigure()
{
    while (!m_configure.acked) {
        if (wl_display_dispatch(m_display) < 0)
            ConnectionLost();
    }
}

// Gives the one scale shared by the outputs; asked is a demand to check, with 0 accepting what is
// there. Two outputs at 2 give 2 for an asked 0 or 2, and an error for 1.
int WaylandShmWindow::OutputScale(int asked) const
{
    if (m_outputs.empty())
        throw std::runtime_error("the Wayland compositor names no output (wl_output version 2) to take the scale from");
    const int scale = m_outputs.front().scale;
    for (const Output& output : m_outputs) {
        if (output.scale != scale)
            throw std::runtime_error("the outputs have different scales (" + std::to_string(scale) + " and " + std::to_string(output.scale) + "), and the floor draws at one");
    }
    if (asked != 0 && asked != scale)
        throw std::runtime_error("the outputs' scale is " + std::to_string(scale) + ", not the " + std::to_string(asked) + " asked for");
    return scale;
}

// Makes a buffer of the current m_width by m_height, so both must be set before the call.
std::unique_ptr<WaylandShmWindow::Buffer> WaylandShmWindow::MakeBuffer() const
{
    const int stride = m_width * static_cast<int>(sizeof(gfx::Color));
    auto made = std::make_unique<Buffer>();
    made->bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(m_height);
    const int fd = memfd_create("wayland_floor-frame", MFD_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::string("memfd_create failed: ") + std::strerror(errno));
    // Reserved now, so that a lack of memory is an error here rather than a SIGBUS at painting.
    const int reserved = posix_fallocate(fd, 0, static_cast<off_t>(made->bytes));
    // posix_fallocate returns its error instead of setting errno; a failure skips the mapping and
    // shares the error path below.
    void* pixels = reserved == 0 ? mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (pixels == MAP_FAILED) {
        close(fd);
        throw std::runtime_error("cannot have " + std::to_string(made->bytes) + " bytes of shared memory for a frame");
    }
    made->pixels = pixels;
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<std::int32_t>(made->bytes));
    // The mapping outlives the descriptor, and libwayland has duplicated it for the request.
    // Likewise the buffer keeps the pool's memory after the pool is destroyed.
    close(fd);
    made->buffer = wl_shm_pool_create_buffer(pool, 0, m_width, m_height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(made->buffer, &WaylandShmWindowListeners::Buffer, &made->held);
    return made;
}

// Returns the index of a buffer the compositor does not hold, blocking if all MaxBuffers are held.
// Releases already queued are handled first, so that no buffer is made or waited for needlessly.
int WaylandShmWindow::ReleasedBuffer()
{
    if (wl_display_dispatch_pending(m_display) < 0)
        ConnectionLost();
    for (;;) {
        // The newest frame's buffer first, where the compositor has let it go: nothing to copy.
        if (m_newest >= 0 && !m_buffers[m_newest]->held)
            return m_newest;
        for (std::size_t i = 0; i < m_buffers.size(); ++i) {
            if (!m_buffers[i]->held)
                return static_cast<int>(i);
        }
        if (m_buffers.size() < MaxBuffers) {
            // Growing the vector moves the pointers, not the Buffers, so the held addresses given
            // to libwayland stay valid.
            m_buffers.push_back(MakeBuffer());
            // It holds none of the frames so far.
            if (m_newest >= 0)
                m_buffers.back()->behind.push_back({ 0, 0, m_width, m_height });
            return static_cast<int>(m_buffers.size()) - 1;
        }
        if (wl_display_dispatch(m_display) < 0)
            ConnectionLost();
    }
}

// Brings an older buffer up to date. The newest frame is complete, so it serves as source even for
// rectangles noted several frames ago. Present has clipped them to the frame, which keeps the row
// copies in bounds. Reading the newest buffer is fine while the compositor holds it.
void WaylandShmWindow::CopyForward(Buffer& buffer) const
{
    if (buffer.behind.empty())
        return;
    const Buffer& newest = *m_buffers[m_newest];
    for (const gfx::Rect& r : buffer.behind) {
        for (int y = r.y; y < r.Bottom(); ++y) {
            const std::size_t offset = (static_cast<std::size_t>(y) * m_width + r.x) * sizeof(gfx::Color);
            std::memcpy(static_cast<unsigned char*>(buffer.pixels) + offset, static_cast<const unsigned char*>(newest.pixels) + offset, r.w * sizeof(gfx::Color));
        }
    }
    buffer.behind.clear();
}

// Further calls before Present return the same buffer, with what has been painted so far.
gfx::PixelView WaylandShmWindow::PaintTarget()
{
    if (m_painted < 0) {
        m_painted = ReleasedBuffer();
        CopyForward(*m_buffers[m_painted]);
    }
    return { static_cast<gfx::Color*>(m_buffers[m_painted]->pixels), m_width, m_height, m_width };
}

// Needs a PaintTarget call before it. The rectangles must cover everything painted since, or the
// other buffers will miss the rest when their turn comes.
void WaylandShmWindow::Present(std::span<const gfx::Rect> rects)
{
    const gfx::Rect bounds { 0, 0, m_width, m_height };
    Buffer& painted = *m_buffers[m_painted];
    for (std::unique_ptr<Buffer>& other : m_buffers) {
        if (other.get() == &painted)
            continue;
        for (const gfx::Rect& rect : rects) {
            const gfx::Rect r = rect.Intersect(bounds);
            if (!r.Empty())
                other->behind.push_back(r);
        }
        // At 100 rectangles a frame, a buffer left out for three frames would have 300 and gets
        // the whole frame instead.
        if (other->behind.size() > MaxRectsBehind)
            other->behind.assign(1, bounds);
    }
    wl_surface_attach(m_surface, painted.buffer, 0, 0);
    for (const gfx::Rect& rect : rects) {
        const gfx::Rect r = rect.Intersect(bounds);
        if (!r.Empty())
            wl_surface_damage_buffer(m_surface, r.x, r.y, r.w, r.h);
    }
    wl_surface_commit(m_surface);
    wl_display_flush(m_display);
    // Set after the commit without a race: a release is noticed only when events are next
    // dispatched.
    painted.held = true;
    m_newest = m_painted;
    m_painted = -1;
}

// Waits for events or the next deadline. A successful prepare_read must be matched by either
// read_events or cancel_read, which the two branches below do.
void WaylandShmWindow::Sleep(const FloorWakes& wakes)
{
    // Refused while events read already wait in the queue: they are handled first.
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0)
            ConnectionLost();
    }
    // What could not be sent now (the socket is full) makes the connection writable later.
    short events = POLLIN;
    if (wl_display_flush(m_display) < 0 && errno == EAGAIN)
        events |= POLLOUT;
    const short woken = wakes.Sleep(wl_display_get_fd(m_display), events);
    if (woken & (POLLIN | POLLHUP | POLLERR)) {
        if (wl_display_read_events(m_display) < 0)
            ConnectionLost();
    } else {
        wl_display_cancel_read(m_display);
    }
    // Reading only queues the events; this runs the listeners, so releases, a close or a new size
    // are known on return.
    if (wl_display_dispatch_pending(m_display) < 0)
        ConnectionLost();
    if (m_configure.resized)
        throw std::runtime_error("the Wayland compositor sized the window anew; the floor keeps the size it was first given");
}
