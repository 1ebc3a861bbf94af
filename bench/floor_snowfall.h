#pragma once

#include "decode_jpeg.h"
#include "falling_discs.h"
#include "gfx/ellipse_shape.h"
#include "gfx/pixel_view.h"
#include "gfx/rect.h"
#include "gfx/scale.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The physical floors' picture, whatever window system shows it: the background photograph, and
// the game's fifty 10x10 white discs moved over it by the game's rule, painted into a frame of
// device pixels. A tick puts the background back under the discs' old boxes, draws the discs at
// their new ones, and names exactly those boxes as the part of the frame to present.

// The window's first frame, kept whole: the photograph drawn `scale` times as large from the top
// left, the sky beyond it.
std::vector<std::uint32_t> MakeBackground(const std::optional<DecodedPicture>& picture, int width, int height, gfx::Scale scale);

class FloorSnowfall {
public:
    // For a frame of width x height device pixels, of which `background` holds every pixel,
    // taken as `scale` device pixels a logical one: each disc covers the device pixels of its
    // logical box by the game's rule (gfx::Scale), and the discs move in logical pixels.
    FloorSnowfall(int width, int height, std::vector<std::uint32_t> background, gfx::Scale scale);

    // Paints the whole first frame into `frame`: the background, and the discs where they start.
    void PaintFirst(const gfx::PixelView& frame);
    // The game's snowfall tick: every disc moves, painted into `frame`, which holds the frame
    // before. Returns the boxes that changed, cut to the frame.
    std::span<const gfx::Rect> Tick(const gfx::PixelView& frame);

private:
    // A disc's box in device pixels, uncut.
    gfx::Rect DeviceBox(FallingDiscs::Disc d) const;
    // The same cut to the frame.
    gfx::Rect Box(FallingDiscs::Disc d) const;
    // The disc's shape for a box of that device size: at a fractional scale a disc's size
    // depends on where it lies.
    const gfx::EllipseShape& Shape(const gfx::Rect& box);
    void Restore(const gfx::PixelView& frame, const gfx::Rect& r) const;
    void Draw(const gfx::PixelView& frame, FallingDiscs::Disc d);

    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_background;
    gfx::Scale m_scale;
    std::map<std::pair<int, int>, gfx::EllipseShape> m_shapes;
    FallingDiscs m_discs;
    std::vector<gfx::Rect> m_damage;
};
