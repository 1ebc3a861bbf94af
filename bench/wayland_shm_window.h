#pragma once

#include "gfx/pixel_view.h"
#include "gfx/rect.h"

#include <memory>
#include <span>
#include <vector>

class FloorWakes;
struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;

// A Wayland toplevel (xdg-shell) that asks to be maximised and keeps the size the compositor first
// gives it, whose frames are XRGB8888 wl_shm buffers (a memfd each) at the outputs' whole buffer
// scale, shown the way the game's Wayland presenter shows its frames: wl_surface.damage_buffer for
// each changed rectangle, one attach and one commit, no frame callbacks. A buffer the compositor
// still holds is never painted into: there are two, a third is made only while both are held, and
// a buffer is first brought up to date with what the frames after its own painted.
//
// A failed connection, and a compositor that sizes the window anew, end the program's run with
// std::runtime_error: a reference that carried on at another size would measure something else.
class WaylandShmWindow {
public:
    // Connects to the compositor that WAYLAND_DISPLAY names and waits until it has sized the
    // window. `scale`, unless 0, is the scale the outputs must have. Throws std::runtime_error
    // saying what is missing.
    explicit WaylandShmWindow(int scale);
    ~WaylandShmWindow();
    WaylandShmWindow(const WaylandShmWindow&) = delete;
    WaylandShmWindow& operator=(const WaylandShmWindow&) = delete;

    // The frame's size in buffer pixels, and the buffer pixels a window coordinate each way.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Scale() const { return m_scale; }

    // A buffer the compositor does not hold, holding the newest frame; waits for the compositor
    // while it holds all three.
    gfx::PixelView PaintTarget();
    // Shows the buffer PaintTarget gave with `rects` damaged, cut to the frame.
    void Present(std::span<const gfx::Rect> rects);
    // Whether the compositor asked the window to close.
    bool CloseAsked() const { return m_closeAsked; }
    // Sleeps in `wakes` on the connection, by its read protocol (prepare, poll, read or cancel),
    // and handles what arrived.
    void Sleep(const FloorWakes& wakes);

private:
    struct Buffer;
    // What the listeners note.
    struct Output {
        wl_output* output;
        int scale;
    };
    struct Configure {
        int pendingWidth { 0 }; // told by the toplevel's configure, taken at the surface's
        int pendingHeight { 0 };
        int width { 0 }; // the first size the compositor gave, 0 until then
        int height { 0 };
        bool acked { false };   // a configure came and was acknowledged
        bool resized { false }; // a later one gave another size
    };

    void Bind(wl_registry* registry, unsigned name, const char* interface, unsigned version);
    int OutputScale(int asked) const;
    // Handles events until the compositor has configured the surface since `acked` was cleared.
    void WaitForConfigure();
    std::unique_ptr<Buffer> MakeBuffer() const;
    int ReleasedBuffer();
    void CopyForward(Buffer& buffer) const;

    wl_display* m_display { nullptr };
    wl_registry* m_registry { nullptr };
    wl_compositor* m_compositor { nullptr };
    wl_shm* m_shm { nullptr };
    xdg_wm_base* m_shell { nullptr };
    std::vector<Output> m_outputs;
    wl_surface* m_surface { nullptr };
    xdg_surface* m_shellSurface { nullptr };
    xdg_toplevel* m_toplevel { nullptr };
    Configure m_configure;
    bool m_closeAsked { false };

    std::vector<std::unique_ptr<Buffer>> m_buffers;
    int m_painted { -1 }; // handed out by PaintTarget, not presented yet
    int m_newest { -1 };  // holds the newest frame
    int m_width { 0 };
    int m_height { 0 };
    int m_scale { 1 };

    friend struct WaylandShmWindowListeners;
};
