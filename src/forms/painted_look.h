#pragma once

#include "gfx/bitmap.h"
#include "gfx/canvas.h"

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
    // bitmap of the given size, at the canvas's scale, when the state differs from the kept one.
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
        const int scale = canvas.Scale();
        if (!m_state || !(*m_state == state) || m_pixels.Width() != width * scale || m_pixels.Height() != height * scale) {
            m_state.reset();
            m_pixels.Resize(width * scale, height * scale);
            m_scale = scale;
            gfx::Canvas offscreen(gfx::PixelView(m_pixels), m_pixels.Bounds(), scale);
            paint(offscreen);
            m_state = state;
        }
        for (const gfx::Rect& rect : rects)
            canvas.Sub({}, rect).DrawBitmap(m_pixels, {});
    }

    // Whether the kept painting is that of `state` at the given size (at the scale last drawn at).
    bool Shows(const State& state, int width, int height) const
    {
        return m_state && *m_state == state && m_pixels.Width() == width * m_scale && m_pixels.Height() == height * m_scale;
    }

private:
    std::optional<State> m_state;
    gfx::Bitmap m_pixels;
    int m_scale { 1 };
};

}
