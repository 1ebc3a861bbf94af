/*
 * Finds out whether the compositor can give a window an exact fractional scale, and then keeps
 * that scale for one surface. The probe uses a private connection that is closed before it
 * returns. Later, preferred-scale events store a new scale and raise a flag, which TakeChange
 * reads and lowers; ToBuffer turns window lengths into buffer pixels by the stored scale.
 */
#include "platform/wayland_fractional_scale.h"

#include <fractional-scale-v1-client-protocol.h>
#include <viewporter-client-protocol.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace desktop {

namespace {

// The protocol's unit: the preferred scale is given in 120ths.
constexpr int ScaleDenominator = 120;

struct Offered {
    bool viewporter { false };
    bool fractionalScale { false };
};

void OnGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    auto* offered = static_cast<Offered*>(data);
    if (std::strcmp(interface, wp_viewporter_interface.name) == 0)
        offered->viewporter = true;
    else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0)
        offered->fractionalScale = true;
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) { }

const wl_registry_listener RegistryListener { OnGlobal, OnGlobalRemoved };

}

bool WaylandOffersFractionalScale()
{
    // The display SDL connects to: the one WAYLAND_DISPLAY names.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Offered offered;
    wl_registry* registry = wl_display_get_registry(display);
    if (registry) {
        wl_registry_add_listener(registry, &RegistryListener, &offered);
        // The registry's globals are announced before the roundtrip's answer, so one trip is
        // enough for OnGlobal to see them. After a failure the list may be partial, so it counts
        // as nothing offered.
        if (wl_display_roundtrip(display) < 0)
            offered = {};
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return offered.viewporter && offered.fractionalScale;
}

void WaylandFractionalScale::OnPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale)
{
    auto* self = static_cast<WaylandFractionalScale*>(data);
    const gfx::Scale preferred = gfx::Scale::Ratio(static_cast<int>(scale), ScaleDenominator);
    // A repeated scale raises no flag, so the owner is not told of a change that is none.
    if (preferred == self->m_scale)
        return;
    self->m_scale = preferred;
    self->m_changed = true;
}

const wp_fractional_scale_v1_listener WaylandFractionalScale::Listener { &WaylandFractionalScale::OnPreferredScale };

WaylandFractionalScale::WaylandFractionalScale(wl_surface* surface, wp_viewporter* viewporter, wp_fractional_scale_manager_v1* manager)
{
    m_viewport = wp_viewporter_get_viewport(viewporter, surface);
    m_fractionalScale = m_viewport ? wp_fractional_scale_manager_v1_get_fractional_scale(manager, surface) : nullptr;
    // The destructor does not run when a constructor throws, so a viewport already made has to be
    // destroyed here.
    if (!m_fractionalScale) {
        if (m_viewport)
            wp_viewport_destroy(m_viewport);
        throw std::bad_alloc();
    }
    wp_fractional_scale_v1_add_listener(m_fractionalScale, &Listener, this);
}

WaylandFractionalScale::~WaylandFractionalScale()
{
    wp_fractional_scale_v1_destroy(m_fractionalScale);
    wp_viewport_destroy(m_viewport);
}

int WaylandFractionalScale::ToBuffer(int length) const
{
    // Rounds in integers by doubling both sides: length 5 at 3/2 gives (30 + 2) / 4 = 8, for 7.5.
    // The products are long long so that a large length does not overflow int.
    const long long twice = 2LL * length * m_scale.Numerator();
    return static_cast<int>((twice + m_scale.Denominator()) / (2LL * m_scale.Denominator()));
}

bool WaylandFractionalScale::TakeChange()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

void WaylandFractionalScale::SetDestination(int width, int height)
{
    // The viewport keeps its destination between commits, so only a new size is sent.
    if (width == m_destinationWidth && height == m_destinationHeight)
        return;
    wp_viewport_set_destination(m_viewport, width, height);
    m_destinationWidth = width;
    m_destinationHeight = height;
}

}
