#include "platform/x11_desktop_scale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace desktop {

namespace {

// The number the last line naming `name` ("Xft.dpi:") gives, if it is a positive number: one
// resource a line, "name:<white space>value", the last one counting as in Xlib's own database.
double PositiveResource(std::string_view resources, std::string_view name)
{
    std::string value;
    for (std::size_t start = 0; start < resources.size();) {
        std::size_t end = resources.find('\n', start);
        if (end == std::string_view::npos)
            end = resources.size();
        std::string_view line = resources.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line.substr(first, name.size()) == name)
            value = std::string(line.substr(first + name.size()));
        start = end + 1;
    }
    char* rest = nullptr;
    const double number = std::strtod(value.c_str(), &rest);
    if (rest == value.c_str() || !std::isfinite(number) || number <= 0)
        return 0;
    return number;
}

// A cursor larger than this would hide a good part of the screen; the X cursor themes stop
// well below it.
constexpr double kMaxCursorSize = 512;

}

gfx::Scale DesktopScaleFromResources(std::string_view resources)
{
    constexpr int kBaseDpi = 96;
    const double dpi = std::round(std::min(PositiveResource(resources, "Xft.dpi:"), double { kBaseDpi * kMaxDesktopScale }));
    return gfx::Scale::Ratio(static_cast<int>(dpi), kBaseDpi);
}

int CursorSizeFromResources(std::string_view resources)
{
    double size = PositiveResource(resources, "Xcursor.size:");
    if (size == 0)
        size = PositiveResource(resources, "Xft.dpi:") * 16 / 72;
    return static_cast<int>(std::min(size, kMaxCursorSize));
}

DesktopSettings ReadDesktopSettings(void* displayHandle)
{
    auto* display = static_cast<Display*>(displayHandle);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The whole property: a desktop's resources are some kilobytes at most.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
            &type, &format, &items, &after, &data)
        != Success)
        return {};
    DesktopSettings settings;
    if (data && type == XA_STRING && format == 8) {
        const std::string_view resources { reinterpret_cast<const char*>(data), items };
        settings = { DesktopScaleFromResources(resources), CursorSizeFromResources(resources) };
    }
    if (data)
        XFree(data);
    return settings;
}

}
