// A pointer for the real-window tests on Wayland, where headless sway has none: a virtual pointer
// made through wlroots' zwlr_virtual_pointer_manager_v1, in the compositor named by
// $WAYLAND_DISPLAY. Positions are in the output layout's logical coordinates, where a window that
// fills an output at 0,0 has its own window coordinates.
//
//   wayland_pointer_probe hold         a pointer that stays until the probe is ended or the
//                                      compositor goes: the seat has a pointer from then on, so
//                                      that a client has taken it before another one clicks
//   wayland_pointer_probe click X Y    moves to X,Y, presses and releases the left button
//   wayland_pointer_probe press X Y    moves to X,Y and presses the left button
//   wayland_pointer_probe release      releases the left button where the pointer is
//
// Every event is followed by a frame, and the events have reached the compositor when the probe
// ends. A failure is one line on standard error and exit code 1.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

namespace {

struct OutputExtent {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Globals {
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    std::vector<wl_output*> outputs;
};

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "wayland_pointer_probe: %s\n", message.c_str());
    std::exit(1);
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0)
        globals->outputManager
            = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_output_interface.name) == 0)
        globals->outputs.push_back(static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1)));
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) { }

const wl_registry_listener RegistryListener { OnGlobal, OnGlobalRemove };

void OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y)
{
    auto* extent = static_cast<OutputExtent*>(data);
    extent->x = x;
    extent->y = y;
}

void OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height)
{
    auto* extent = static_cast<OutputExtent*>(data);
    extent->width = width;
    extent->height = height;
}

void OnDone(void*, zxdg_output_v1*) { }
void OnName(void*, zxdg_output_v1*, const char*) { }
void OnDescription(void*, zxdg_output_v1*, const char*) { }

const zxdg_output_v1_listener OutputListener { OnLogicalPosition, OnLogicalSize, OnDone, OnName, OnDescription };

// The box around every output in logical coordinates: the compositor spreads an absolute motion
// of an unmapped pointer over it.
OutputExtent LayoutExtent(wl_display* display, const Globals& globals)
{
    if (globals.outputs.empty())
        Fail("the compositor has no output");
    std::vector<OutputExtent> extents(globals.outputs.size());
    std::vector<zxdg_output_v1*> described;
    for (std::size_t i = 0; i < globals.outputs.size(); ++i) {
        described.push_back(zxdg_output_manager_v1_get_xdg_output(globals.outputManager, globals.outputs[i]));
        zxdg_output_v1_add_listener(described.back(), &OutputListener, &extents[i]);
    }
    if (wl_display_roundtrip(display) < 0)
        Fail("the compositor did not describe its outputs");
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        zxdg_output_v1_destroy(described[i]);
        left = std::min(left, extents[i].x);
        top = std::min(top, extents[i].y);
        right = std::max(right, extents[i].x + extents[i].width);
        bottom = std::max(bottom, extents[i].y + extents[i].height);
    }
    if (right <= left || bottom <= top)
        Fail("the compositor's outputs have no logical size");
    return { left, top, right - left, bottom - top };
}

std::uint32_t NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

int Coordinate(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end || value < INT_MIN || value > INT_MAX)
        Fail(std::string("\"") + text + "\" is not a whole number");
    return static_cast<int>(value);
}

void MoveTo(zwlr_virtual_pointer_v1* pointer, const OutputExtent& layout, int x, int y)
{
    const int dx = x - layout.x;
    const int dy = y - layout.y;
    if (dx < 0 || dy < 0 || dx >= layout.width || dy >= layout.height)
        Fail(std::to_string(x) + "," + std::to_string(y) + " lies outside the outputs (" + std::to_string(layout.width)
            + "x" + std::to_string(layout.height) + " from " + std::to_string(layout.x) + "," + std::to_string(layout.y)
            + ")");
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), static_cast<std::uint32_t>(dx), static_cast<std::uint32_t>(dy),
        static_cast<std::uint32_t>(layout.width), static_cast<std::uint32_t>(layout.height));
    zwlr_virtual_pointer_v1_frame(pointer);
}

void LeftButton(zwlr_virtual_pointer_v1* pointer, wl_pointer_button_state state)
{
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(pointer);
}

[[noreturn]] void Usage()
{
    Fail("usage: wayland_pointer_probe hold | click X Y | press X Y | release");
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        Usage();
    const std::string command = argv[1];
    const bool positioned = command == "click" || command == "press";
    if (positioned ? argc != 4 : (argc != 2 || (command != "hold" && command != "release")))
        Usage();
    const int x = positioned ? Coordinate(argv[2]) : 0;
    const int y = positioned ? Coordinate(argv[3]) : 0;

    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        Fail("cannot connect to the Wayland compositor (WAYLAND_DISPLAY is \""
            + std::string(std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "") + "\")");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    if (wl_display_roundtrip(display) < 0)
        Fail("the compositor did not list its globals");
    if (!globals.pointers)
        Fail("the compositor offers no zwlr_virtual_pointer_manager_v1: it makes no virtual pointers");
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, nullptr);

    if (positioned) {
        if (!globals.outputManager)
            Fail("the compositor offers no zxdg_output_manager_v1: the outputs' logical size is unknown");
        const OutputExtent layout = LayoutExtent(display, globals);
        MoveTo(pointer, layout, x, y);
        LeftButton(pointer, WL_POINTER_BUTTON_STATE_PRESSED);
        if (command == "click")
            LeftButton(pointer, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (command == "release") {
        LeftButton(pointer, WL_POINTER_BUTTON_STATE_RELEASED);
    }
    if (wl_display_roundtrip(display) < 0)
        Fail("the compositor refused the pointer's events");
    if (command == "hold") {
        // Until the probe is ended, or the compositor goes, which ends the hold as well.
        while (wl_display_dispatch(display) >= 0) { }
    }
    wl_display_disconnect(display);
    return 0;
}
