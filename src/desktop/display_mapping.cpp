#include "desktop/display_mapping.h"

namespace desktop {

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

gfx::Rect DisplayMapping::LogicalArea() const
{
    return { FloorDiv(deviceArea.x, scale), FloorDiv(deviceArea.y, scale), deviceArea.w / scale, deviceArea.h / scale };
}

gfx::Rect DisplayMapping::ToDevice(gfx::Rect logical) const
{
    const gfx::Rect area = LogicalArea();
    const int left = deviceArea.x + (logical.x - area.x) * scale;
    const int top = deviceArea.y + (logical.y - area.y) * scale;
    int right = deviceArea.x + (logical.Right() - area.x) * scale;
    int bottom = deviceArea.y + (logical.Bottom() - area.y) * scale;
    if (logical.Right() == area.Right())
        right = deviceArea.Right();
    if (logical.Bottom() == area.Bottom())
        bottom = deviceArea.Bottom();
    return { left, top, right - left, bottom - top };
}

gfx::Rect DisplayMapping::ToLogical(gfx::Rect device) const
{
    const gfx::Rect area = LogicalArea();
    const int left = area.x + FloorDiv(device.x - deviceArea.x, scale);
    const int top = area.y + FloorDiv(device.y - deviceArea.y, scale);
    const int right = area.x + FloorDiv(device.Right() - deviceArea.x, scale);
    const int bottom = area.y + FloorDiv(device.Bottom() - deviceArea.y, scale);
    return { left, top, right - left, bottom - top };
}

}
