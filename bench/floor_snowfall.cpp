/*
 * Paints discs over a stored background into a frame that the caller passes in. PaintFirst has to
 * fill the frame before the first Tick, because a tick repairs only the discs' old boxes and takes
 * the rest as already painted. Positions stay in logical pixels and are turned into device boxes
 * at each use, so a disc position yields the same box when it is drawn and when it is restored.
 */
#include "floor_snowfall.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t Sky = 0x283C5A; // shown where the photograph does not reach
constexpr std::uint32_t White = 0xFFFFFF;

// The number of logical pixels that fit whole in `device` device pixels.
int LogicalFit(int device, gfx::Scale scale)
{
    // The product is taken in long long so that it cannot overflow an int, and the division drops
    // the part pixel: 1024 device pixels at a scale of 3/2 give 682.
    return static_cast<int>(static_cast<long long>(device) * scale.Denominator() / scale.Numerator());
}

}

std::vector<std::uint32_t> MakeBackground(const std::optional<DecodedPicture>& picture, int width, int height, gfx::Scale scale)
{
    std::vector<std::uint32_t> background(static_cast<std::size_t>(width) * height, Sky);
    if (!picture)
        return background;
    const int w = std::min(width, scale.ToDevice(picture->width));
    const int h = std::min(height, scale.ToDevice(picture->height));
    for (int y = 0; y < h; ++y) {
        // Each device pixel copies one picture pixel without blending; the row step is the
        // picture's own width, however few columns fit.
        const std::uint32_t* from = picture->pixels.data() + static_cast<std::size_t>(scale.ToLogical(y)) * picture->width;
        std::uint32_t* to = background.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < w; ++x)
            to[x] = from[scale.ToLogical(x)];
    }
    return background;
}

FloorSnowfall::FloorSnowfall(int width, int height, std::vector<std::uint32_t> background, gfx::Scale scale)
    : m_width(width)
    , m_height(height)
    , m_background(std::move(background))
    , m_scale(scale)
    , m_discs(LogicalFit(width, scale), LogicalFit(height, scale), 1)
{
}

void FloorSnowfall::PaintFirst(const gfx::PixelView& frame)
{
    for (int y = 0; y < m_height; ++y)
        std::memcpy(frame.Row(y), m_background.data() + static_cast<std::size_t>(y) * m_width, m_width * sizeof(std::uint32_t));
    for (const FallingDiscs::Disc& d : m_discs.Discs())
        Draw(frame, d);
}

// The returned span views m_damage, so its contents hold only until the next tick; the old boxes
// come first, then the new ones in the same disc order.
std::span<const gfx::Rect> FloorSnowfall::Tick(const gfx::PixelView& frame)
{
    m_discs.Tick();
    m_damage.clear();
    // All old places are cleared before any disc is drawn, so that a disc is never wiped out by
    // the background put back under a neighbour that overlapped it.
    for (const FallingDiscs::Move& m : m_discs.Moves()) {
        m_damage.push_back(Box(m.from));
        Restore(frame, m_damage.back());
    }
    for (const FallingDiscs::Move& m : m_discs.Moves()) {
        m_damage.push_back(Box(m.to));
        Draw(frame, m.to);
    }
    return m_damage;
}

gfx::Rect FloorSnowfall::DeviceBox(FallingDiscs::Disc d) const
{
    return m_scale.ToDevice(gfx::Rect { d.left, d.top, FallingDiscs::Size, FallingDiscs::Size });
}

gfx::Rect FloorSnowfall::Box(FallingDiscs::Disc d) const
{
    return DeviceBox(d).Intersect({ 0, 0, m_width, m_height });
}

const gfx::EllipseShape& FloorSnowfall::Shape(const gfx::Rect& box)
{
    auto it = m_shapes.find({ box.w, box.h });
    if (it == m_shapes.end())
        it = m_shapes.emplace(std::pair { box.w, box.h }, gfx::EllipseShape(box.w, box.h)).first;
    return it->second;
}

void FloorSnowfall::Restore(const gfx::PixelView& frame, const gfx::Rect& r) const
{
    for (int y = r.y; y < r.Bottom(); ++y)
        std::memcpy(frame.Row(y) + r.x, m_background.data() + static_cast<std::size_t>(y) * m_width + r.x, r.w * sizeof(std::uint32_t));
}

void FloorSnowfall::Draw(const gfx::PixelView& frame, FallingDiscs::Disc d)
{
    // The shape follows the uncut box and only its runs are cut, so a disc partly outside keeps
    // its form instead of shrinking into the part that shows.
    const gfx::Rect box = DeviceBox(d);
    const gfx::EllipseShape& disc = Shape(box);
    const int left = box.x;
    for (int j = 0; j < disc.Height(); ++j) {
        const int y = box.y + j;
        if (y < 0 || y >= m_height)
            continue;
        const gfx::EllipseRowRuns& row = disc.Row(j);
        const int x0 = std::max(left + row.left, 0);
        const int x1 = std::min(left + row.right, m_width);
        if (x0 < x1)
            std::fill(frame.Row(y) + x0, frame.Row(y) + x1, White);
    }
}
