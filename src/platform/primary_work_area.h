#pragma once

#include "gfx/rect.h"

#include <optional>
#include <span>

namespace desktop {

// One monitor of the desktop, in screen coordinates.
struct Monitor {
    gfx::Rect bounds;
    bool primary { false };
};

// The work area the game window fills: the desktop's work area cut to the primary monitor. X11
// publishes one work area for the whole screen, spanning every monitor, so on several monitors
// it must be cut to the primary one. The primary monitor is the one marked so, or else the first;
// without any monitor it is the whole `screen`. Without a published work area (no window manager)
// the whole primary monitor is used, and so it is when the work area misses that monitor.
gfx::Rect PrimaryWorkArea(std::span<const Monitor> monitors, gfx::Rect screen, std::optional<gfx::Rect> workArea);

// The work area the game window fills, given the one worked out from the desktop's work area and,
// while the window manager keeps the window maximised, the place it keeps it at. The window
// manager knows the panels of each monitor, which the desktop's one work area cannot tell (a
// panel on one monitor only takes its height from every monitor there), so its maximised place
// wins where it overlaps the work area worked out, that is, where it is on the same monitor.
gfx::Rect FollowMaximisedPlace(gfx::Rect workArea, std::optional<gfx::Rect> maximisedPlace);

}
