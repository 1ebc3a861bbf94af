#pragma once

#include <string_view>

namespace desktop {

// The desktop's scale from the X resources that the desktop sets (the text of the root window's
// RESOURCE_MANAGER property): `Xft.dpi` divided by 96 and rounded, at least 1 and at most
// kMaxDesktopScale. 120 dpi stays 1, 144 and 192 give 2, 288 gives 3; no setting, or one that is
// not a number, gives 1.
int DesktopScaleFromResources(std::string_view resources);
inline constexpr int kMaxDesktopScale = 16;

// The scale of the desktop on the X display `display` (a Display*), read from the server now.
int ReadDesktopScale(void* display);

}
