// wayland_floor: the physical floor on Wayland, the least a program has to do to show the game's
// snowfall there, as the reference the game's CPU time and the compositor's are measured against.
// Plain libwayland-client and xdg-shell, no toolkit: a toplevel that asks to be maximised, as the
// game's window does, with the background photograph drawn at the outputs' whole buffer scale, and
// on the game's timer deadlines (every 125 ms the snowfall, every 250 ms the player picture) the
// game's fifty white discs moved by the game's rule, the background put back under their old
// places, the discs drawn at their new ones, and exactly those old and new boxes presented as the
// game's Wayland presenter presents them. Between wakes it sleeps in poll() on the connection.
//
// Usage: wayland_floor [--decode <picture.jpg>] [--scale <n>]
//   With --decode the photograph is decoded once at full size, before the window is made;
//   without it the background is one colour.
//   The frame has the outputs' buffer scale: n buffer pixels a window coordinate each way, the
//   photograph drawn that much larger and each disc n times the size. With --scale the outputs
//   must have that scale, or the floor ends with an error.
//
// The compositor's close or a quit request (SIGINT, SIGTERM) ends it with exit code 0; a
// compositor that cannot be reached or lacks what the floor draws with ends it with 1, saying why.
#include "decode_jpeg.h"
#include "floor_snowfall.h"
#include "floor_wakes.h"
#include "wayland_shm_window.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

namespace {

// Shows the first frame, then wakes on the game's deadlines until asked to end.
void Run(WaylandShmWindow& window, FloorSnowfall& snowfall, const sigset_t& sleepMask)
{
    snowfall.PaintFirst(window.PaintTarget());
    const gfx::Rect all { 0, 0, window.Width(), window.Height() };
    window.Present({ &all, 1 });
    FloorWakes wakes(sleepMask);
    while (!QuitAsked() && !window.CloseAsked()) {
        if (wakes.SnowfallDue())
            window.Present(snowfall.Tick(window.PaintTarget()));
        window.Sleep(wakes);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: wayland_floor [--decode <picture.jpg>] [--scale <n>]\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    std::optional<DecodedPicture> picture;
    int scale = 0;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (option == "--decode") {
            try {
                picture = DecodeJpegFile(argv[i + 1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "wayland_floor: %s\n", e.what());
                return 1;
            }
        } else if (char end = 0; option != "--scale" || std::sscanf(argv[i + 1], "%d%c", &scale, &end) != 1 || scale <= 0) {
            return Usage();
        }
    }

    const sigset_t sleepMask = CatchQuitSignals();

    try {
        WaylandShmWindow window(scale);
        FloorSnowfall snowfall(window.Width(), window.Height(), MakeBackground(picture, window.Width(), window.Height(), window.Scale()), window.Scale());
        picture.reset();
        Run(window, snowfall, sleepMask);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wayland_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
