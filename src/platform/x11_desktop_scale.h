#pragma once

#include "gfx/scale.h"

#include <string_view>

namespace desktop {

// What the desktop's X resources (the text of the root window's RESOURCE_MANAGER property) say
// about its size.
struct DesktopSettings {
    gfx::Scale scale {};
    int cursorSize { 0 }; // 0: not set
};

// `Xft.dpi` (rounded to whole dots per inch) over 96, at least 1 and at most kMaxDesktopScale:
// 120 dpi gives 5/4, 144 gives 3/2, 192 gives 2; no setting, or one that is not a number, gives 1.
gfx::Scale DesktopScaleFromResources(std::string_view resources);
inline constexpr int kMaxDesktopScale = 16;

// The cursor size as the X cursor library works it out from the resources: `Xcursor.size`, or
// else `Xft.dpi` * 16 / 72; 0 when neither is set.
int CursorSizeFromResources(std::string_view resources);

// The settings of the desktop on the X display `display` (a Display*), read from the server now.
DesktopSettings ReadDesktopSettings(void* display);

}
