/*
 * Converts rectangles between logical and device pixels by moving their edges, not their sizes, so
 * two rectangles that meet inside the work area still meet after the conversion. Both directions
 * measure from the top-left corner of the work area, which LogicalArea derives afresh from the
 * scale and the device area at each call.
 */
#include "desktop/display_mapping.h"

namespace desktop {

gfx::Rect DisplayMapping::LogicalArea() const
{
    const int left = scale.ToLogical(deviceArea.x);
    const int top = scale.ToLogical(deviceArea.y);
    // The logical pixels whose right edge lies within the device work area.
    return { left, top, scale.ToLogical(deviceArea.w), scale.ToLogical(deviceArea.h) };
}

gfx::Rect DisplayMapping::ToDevice(gfx::Rect logical) const
{
    const gfx::Rect area = LogicalArea();
    const int left = deviceArea.x + scale.ToDevice(logical.x - area.x);
    const int top = deviceArea.y + scale.ToDevice(logical.y - area.y);
    int right = deviceArea.x + scale.ToDevice(logical.Right() - area.x);
    int bottom = deviceArea.y + scale.ToDevice(logical.Bottom() - area.y);
    // At a scale of 3/2, a device area 100 wide holds 66 logical pixels, which cover 99; this
    // moves the edge to 100. Only an exact match moves, not an edge beyond the area.
    if (logical.Right() == area.Right())
        right = deviceArea.Right();
    if (logical.Bottom() == area.Bottom())
        bottom = deviceArea.Bottom();
    return { left, top, right - left, bottom - top };
}

gfx::Rect DisplayMapping::ToLogical(gfx::Rect device) const
{
    const gfx::Rect area = LogicalArea();
    const int left = area.x + scale.ToLogical(device.x - deviceArea.x);
    const int top = area.y + scale.ToLogical(device.y - deviceArea.y);
    const int right = area.x + scale.ToLogical(device.Right() - deviceArea.x);
    const int bottom = area.y + scale.ToLogical(device.Bottom() - deviceArea.y);
    return { left, top, right - left, bottom - top };
}

}
