#pragma once

#include "gfx/bitmap.h"
#include "gfx/canvas.h"
#include "gfx/rect.h"
#include "gfx/scale.h"

#include <optional>
#include <span>

namespace forms {

// A control's last painting, kept with the state it was painted from. Controls that paint every
// pixel of their area themselves, such as edit boxes and buttons, are repainted whenever a flake
// passes over them; rendering their text again each time would cost far more than copying.
//
// `State` is anything comparable that fully decides the painting (text, colours, the face, focus,
// size...): a painting is reused only while the state stays equal.
template<class State>
class PaintedLook {
public:
    // Copies the painting of `state` into the rectangles `rects` of `canvas` (whose origin is the
    // control's top-left corner), painting it first through `paint(gfx::Canvas&)` into a private
    // bitmap of the device pixels that the given size covers on the canvas, when the state or
    // those device pixels differ from the kept ones (at a fractional scale they, and the painting,
    // depend on where the control lies).
    // With `reference` set the painting goes straight into each rectangle of `canvas`, and the
    // kept one is neither used nor changed.
    template<class Paint>
    void Draw(gfx::Canvas& canvas, std::span<const gfx::Rect> rects, int width, int height, const State& state, bool reference, Paint&& paint)
    {
        if (width <= 0 || height <= 0)
            return;
        if (reference) {
            for (const gfx::Rect& rect : rects) {
                gfx::Canvas area = canvas.Sub({}, rect);
                paint(area);
            }
            return;
        }
        const gfx::Rect area { 0, 0, width, height };
        const gfx::Rect device = canvas.DeviceRect(area);
        if (!m_state || !(*m_state == state) || !PaintedFor(canvas, device)) {
            m_state.reset();
            m_pixels.Resize(device.w, device.h);
            m_device = device;
            m_scale = canvas.Scale();
            m_size = { width, height };
            gfx::Canvas offscreen = canvas.Offscreen(gfx::PixelView(m_pixels), area);
            paint(offscreen);
            m_state = state;
        }
        for (const gfx::Rect& rect : rects)
            canvas.Sub({}, rect).DrawBitmap(m_pixels, {});
    }

    // Copies the kept painting into the rectangles `rects` of `canvas`, whatever state it was
    // painted from, if it was painted for the device pixels that the given size covers there;
    // false, copying nothing, otherwise. For a control that knows its state has not changed since.
    bool CopyKept(gfx::Canvas& canvas, std::span<const gfx::Rect> rects, int width, int height) const
    {
        if (!m_state || !PaintedFor(canvas, canvas.DeviceRect({ 0, 0, width, height })))
            return false;
        for (const gfx::Rect& rect : rects)
            canvas.Sub({}, rect).DrawBitmap(m_pixels, {});
        return true;
    }

    // Whether the kept painting is that of `state` at the given size (where it was last drawn).
    bool Shows(const State& state, int width, int height) const
    {
        return m_state && *m_state == state && m_size == gfx::Point { width, height };
    }

private:
    // Whether the kept pixels were painted for `device` on a canvas of this one's scale. At a
    // whole scale the painting is the same wherever it lies: only its size counts.
    bool PaintedFor(const gfx::Canvas& canvas, const gfx::Rect& device) const
    {
        return canvas.Scale() == m_scale && device.w == m_device.w && device.h == m_device.h && (m_scale.Whole() || device == m_device);
    }

    std::optional<State> m_state;
    gfx::Bitmap m_pixels;
    gfx::Rect m_device {}; // the device pixels it was painted for, on the canvas it was drawn on
    gfx::Scale m_scale {};
    gfx::Point m_size {}; // the logical size it was painted at
};

}
