#pragma once

#include "gfx/scale.h"

#include <cstdint>

struct wl_surface;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_fractional_scale_v1_listener;

namespace desktop {

// Whether the Wayland compositor of the session offers what the exact fractional scale needs:
// the scale it prefers for a surface (wp_fractional_scale_v1) and a viewport to show a buffer of
// that many pixels at the window's size (wp_viewporter). Asked on a short connection of its own,
// before SDL makes the window: SDL 2.26 shows a high-DPI window's buffer through a viewport of its
// own on a fractional output, and a surface can have only one, so where the exact scale can be
// had the window is made without SDL's high-DPI mode.
bool WaylandOffersFractionalScale();

// The exact scale of a window on a compositor that tells it: the scale it prefers for the window's
// surface, in 120ths, held as a gfx::Scale (3/2 for 180), and the viewport through which a buffer
// of that many pixels is shown at the window's size in window coordinates (at buffer scale 1).
// Its objects belong to the queue of the globals they are made from, and their events come when
// that queue is dispatched.
class WaylandFractionalScale {
public:
    WaylandFractionalScale(wl_surface* surface, wp_viewporter* viewporter, wp_fractional_scale_manager_v1* manager);
    ~WaylandFractionalScale();

    WaylandFractionalScale(const WaylandFractionalScale&) = delete;
    WaylandFractionalScale& operator=(const WaylandFractionalScale&) = delete;

    // 1 until the compositor says otherwise (it does so once the window is on an output).
    gfx::Scale Scale() const { return m_scale; }
    // A length in window coordinates in buffer pixels: scaled and rounded, halves up, as the
    // protocol asks of a buffer's size.
    int ToBuffer(int length) const;
    // Whether the preferred scale changed since the last call.
    bool TakeChange();
    // Shows the buffer committed next at `width` x `height` window coordinates.
    void SetDestination(int width, int height);

private:
    static void OnPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale);
    static const wp_fractional_scale_v1_listener Listener;

    wp_viewport* m_viewport { nullptr };
    wp_fractional_scale_v1* m_fractionalScale { nullptr };
    gfx::Scale m_scale {};
    bool m_changed { false };
    int m_destinationWidth { 0 };
    int m_destinationHeight { 0 };
};

}
