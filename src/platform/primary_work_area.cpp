/*
 * Chooses rectangles by overlap alone, falling back to a whole one where there is none.
 */
#include "platform/primary_work_area.h"

#include <algorithm>

namespace desktop {

gfx::Rect PrimaryWorkArea(std::span<const Monitor> monitors, gfx::Rect screen, std::optional<gfx::Rect> workArea)
{
    gfx::Rect monitor = screen;
    auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    if (primary != monitors.end())
        monitor = primary->bounds;
    else if (!monitors.empty())
        monitor = monitors.front().bounds;
    if (!workArea)
        return monitor;
    // A work area at 0,30 of 3840x1050 and a primary monitor at 1920,0 of 1920x1080 give 1920,30
    // of 1920x1050.
    gfx::Rect area = workArea->Intersect(monitor);
    return area.Empty() ? monitor : area;
}

gfx::Rect FollowMaximisedPlace(gfx::Rect workArea, std::optional<gfx::Rect> maximisedPlace)
{
    if (!maximisedPlace || maximisedPlace->Empty() || !maximisedPlace->Intersects(workArea))
        return workArea;
    // Returned uncut, even where it reaches beyond the work area.
    return *maximisedPlace;
}

}
