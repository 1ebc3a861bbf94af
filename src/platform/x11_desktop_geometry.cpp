#include "platform/x11_desktop_geometry.h"

#include "platform/primary_work_area.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>
#include <vector>

namespace desktop {

namespace {

// A 32-bit CARDINAL property of the root window, as Xlib hands it out (one long per item).
std::vector<long> ReadRootCardinals(Display* display, const char* name, long maxItems)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Atom atom = XInternAtom(display, name, False);
    std::vector<long> values;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, maxItems, False, XA_CARDINAL, &type, &format,
            &count, &remaining, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && data) {
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

// X11 coordinates are 16-bit; anything beyond is not a real place on the screen (and could
// overflow a rectangle's edges).
bool IsCoordinate(long value)
{
    return value >= -32768 && value <= 65535;
}

// The work area of the current desktop: _NET_WORKAREA holds x, y, width and height for each
// desktop in turn.
std::optional<gfx::Rect> ReadNetWorkArea(Display* display)
{
    // Enough for the desktop counts people use; a later desktop falls back to the first.
    constexpr long MaxDesktops = 64;
    std::vector<long> areas = ReadRootCardinals(display, "_NET_WORKAREA", 4 * MaxDesktops);
    std::vector<long> current = ReadRootCardinals(display, "_NET_CURRENT_DESKTOP", 1);
    std::size_t desktop = current.empty() ? 0 : static_cast<unsigned long>(current.front());
    if (desktop >= areas.size() / 4)
        desktop = 0;
    if (areas.size() < 4 * (desktop + 1))
        return std::nullopt;
    const long* a = &areas[4 * desktop];
    if (!IsCoordinate(a[0]) || !IsCoordinate(a[1]) || !IsCoordinate(a[2]) || !IsCoordinate(a[3]) || a[2] <= 0 || a[3] <= 0)
        return std::nullopt;
    return gfx::Rect { static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]) };
}

std::vector<Monitor> ReadMonitors(Display* display)
{
    int count = 0;
    XRRMonitorInfo* infos = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    std::vector<Monitor> monitors;
    for (int i = 0; infos && i < count; ++i)
        monitors.push_back({ { infos[i].x, infos[i].y, infos[i].width, infos[i].height }, infos[i].primary != 0 });
    if (infos)
        XRRFreeMonitors(infos);
    return monitors;
}

}

gfx::Rect ReadPrimaryWorkArea(_XDisplay* display, bool withMonitors)
{
    gfx::Rect screen { 0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)) };
    std::vector<Monitor> monitors;
    if (withMonitors)
        monitors = ReadMonitors(display);
    return PrimaryWorkArea(monitors, screen, ReadNetWorkArea(display));
}

}
