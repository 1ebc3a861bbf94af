// Presses a key, or clicks the left mouse button at a point, through KWin's fake input
// (org_kde_kwin_fake_input), for the real-window tests under KWin: KWin offers no virtual keyboard
// that wtype could use. The compositor must offer the interface to this client (KWin does with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
//
//   kwin_fake_input hold         keeps a fake device until the compositor ends (or it is killed)
//   kwin_fake_input key CODE     presses and releases the key of Linux key code CODE (28: Enter)
//   kwin_fake_input click X Y    moves the pointer to X,Y of the compositor's space (window
//                                coordinates, fractions allowed) and clicks the left button
//
// KWin gives its seat a pointer and a keyboard while a fake device exists, and a client takes
// the pointer only once told of it, too late for the first click of the device that brought it:
// so one device is held from the start.
#include <fake-input-client-protocol.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Linux's code of the left mouse button (BTN_LEFT).
constexpr std::uint32_t LeftButton = 0x110;
constexpr std::uint32_t Released = 0;
constexpr std::uint32_t Pressed = 1;
// keyboard_key and pointer_motion_absolute came with these versions.
constexpr std::uint32_t WantedVersion = 4;

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    auto* fakeInput = static_cast<org_kde_kwin_fake_input**>(data);
    if (!*fakeInput && std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= WantedVersion)
        *fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, WantedVersion));
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) { }

const wl_registry_listener RegistryListener { OnGlobal, OnGlobalRemoved };

int Usage()
{
    std::fprintf(stderr, "usage: kwin_fake_input hold | key CODE | click X Y\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    const bool key = argc == 3 && std::strcmp(argv[1], "key") == 0;
    const bool click = argc == 4 && std::strcmp(argv[1], "click") == 0;
    const bool hold = argc == 2 && std::strcmp(argv[1], "hold") == 0;
    if (!key && !click && !hold)
        return Usage();
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin_fake_input: cannot connect to the Wayland compositor\n");
        return 1;
    }
    org_kde_kwin_fake_input* fakeInput = nullptr;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &fakeInput);
    if (wl_display_roundtrip(display) < 0 || !fakeInput) {
        std::fprintf(stderr, "kwin_fake_input: the compositor offers no org_kde_kwin_fake_input of version %u\n", WantedVersion);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "snowfall tests", "presses keys and buttons for the game's tests");
    if (hold) {
        while (wl_display_dispatch(display) >= 0) {
        }
        return 0;
    }
    if (key) {
        const auto code = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
        org_kde_kwin_fake_input_keyboard_key(fakeInput, code, Pressed);
        org_kde_kwin_fake_input_keyboard_key(fakeInput, code, Released);
    } else {
        org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput, wl_fixed_from_double(std::strtod(argv[2], nullptr)),
            wl_fixed_from_double(std::strtod(argv[3], nullptr)));
        // The press comes in a round trip of its own, after the compositor has moved the pointer.
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwin_fake_input: the connection failed\n");
            return 1;
        }
        org_kde_kwin_fake_input_button(fakeInput, LeftButton, Pressed);
        org_kde_kwin_fake_input_button(fakeInput, LeftButton, Released);
    }
    const bool sent = wl_display_roundtrip(display) >= 0;
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!sent) {
        std::fprintf(stderr, "kwin_fake_input: the connection failed\n");
        return 1;
    }
    return 0;
}
