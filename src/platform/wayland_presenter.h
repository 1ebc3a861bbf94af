#pragma once

#include "gfx/pixel_view.h"
#include "gfx/rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct SDL_Window;
struct wl_registry;

namespace desktop {

class WaylandFractionalScale;

// Puts the program's frame into its Wayland window: XRGB8888 pixels in shared memory (wl_shm, a
// memfd per buffer), at the window's size in buffer pixels, of which only the damaged rectangles
// are sent (wl_surface.damage_buffer each, one attach and one commit a frame). The compositor
// reads a buffer after the commit, until it releases it, so a buffer it still holds is never
// painted into: the presenter keeps two and more, paints into a released one, and first copies
// into that one what later frames painted in the other buffers. The frame is shown at a whole
// buffer scale (wl_surface.set_buffer_scale), or, where the presenter keeps the window's exact
// scale (WaylandFractionalScale), at buffer scale 1 through a viewport onto the window's size; so
// that on a high-density output it is drawn at the output's own resolution instead of enlarged by
// the compositor.
//
// SDL keeps the window, its shell role and its input; this only ever attaches its own buffers,
// and only while SDL shows the window (a surface the compositor has not configured takes none).
// Its objects live on an event queue of their own, read along with SDL's by whoever reads the
// connection, and dispatched here.
class WaylandPresenter {
public:
    // Presents into `window`, keeping its exact scale when `exactScale` (the window must then be
    // one that SDL gave no viewport: made without SDL's high-DPI mode). Throws
    // std::runtime_error, saying why, when the window cannot be drawn into (it is no Wayland
    // window, or the compositor offers no shared-memory buffers, or not the exact scale asked for).
    WaylandPresenter(SDL_Window* window, bool exactScale);
    ~WaylandPresenter();

    WaylandPresenter(const WaylandPresenter&) = delete;
    WaylandPresenter& operator=(const WaylandPresenter&) = delete;

    // Makes the frame `width` x `height` buffer pixels, shown at `scale` buffer pixels a window
    // coordinate each way, or, with the exact scale, at `windowWidth` x `windowHeight` window
    // coordinates (`scale` is 1 then). Throws std::bad_alloc when the pixels cannot be had; the
    // frame it had is kept then.
    void Resize(int width, int height, int scale, int windowWidth, int windowHeight);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Scale() const { return m_scale; }
    int WindowWidth() const { return m_windowWidth; }
    int WindowHeight() const { return m_windowHeight; }
    // The window's exact scale, kept where the presenter was asked to; null otherwise.
    const WaylandFractionalScale* FractionalScale() const { return m_fractionalScale.get(); }
    // Whether the exact scale changed since the last call (its events are dispatched here).
    bool TakeScaleChange();
    // The frame to paint into, holding what was presented; waits, if need be, until the
    // compositor releases a buffer. Empty without a frame or once the connection failed.
    gfx::PixelView PaintTarget();
    void Present(std::span<const gfx::Rect> rects);
    // Whether the connection to the compositor failed (the compositor ended, say).
    bool ConnectionLost() const;

private:
    struct Buffer;
    struct Globals;

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);

    std::unique_ptr<Buffer> MakeBuffer();
    // The index of a buffer the compositor does not hold, made or waited for; -1 once the
    // connection failed.
    int ReleasedBuffer();
    void CopyForward(Buffer& buffer);

    SDL_Window* m_window { nullptr };
    void* m_display { nullptr }; // SDL's wl_display*
    void* m_surface { nullptr }; // SDL's wl_surface* of the window
    std::unique_ptr<Globals> m_globals;
    std::unique_ptr<WaylandFractionalScale> m_fractionalScale;

    std::vector<std::unique_ptr<Buffer>> m_buffers;
    int m_painted { -1 }; // the buffer handed out to paint into and not presented yet
    int m_newest { -1 };  // the buffer that holds the newest frame
    // Painted while the window was hidden: presented with the next frame that can be.
    std::vector<gfx::Rect> m_unsent;
    int m_width { 0 };
    int m_height { 0 };
    int m_scale { 1 };
    int m_windowWidth { 0 };
    int m_windowHeight { 0 };
};

}
