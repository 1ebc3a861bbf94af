// physical_floor: the least a program has to do to show the game's snowfall, as the reference the
// game's CPU time and the X server's are measured against. Plain Xlib and MIT-SHM, no toolkit: a
// borderless window over the work area with the background photograph in its shared image, and
// on the game's timer deadlines (every 125 ms the snowfall, every 250 ms the player picture) the
// game's fifty 10x10 white discs moved by the game's rule, the background put back under their
// old places, the discs drawn at their new ones, and exactly those old and new boxes presented as
// the game's X11 presenter presents them. Between wakes it sleeps in poll() on the X connection.
//
// Usage: physical_floor [--decode <picture.jpg>] [--scale <n>[/<d>]]
//   With --decode the photograph is decoded once at full size, before the window is first shown;
//   without it the background is one colour.
//   With --scale the window is taken as n/d device pixels a logical one, as the game takes a
//   desktop set to that size: the photograph is drawn that much larger and each disc covers the
//   device pixels of its logical box by the game's rule (gfx::Scale); the discs move in logical
//   pixels.
//
// Any key, a mouse press or a quit request (SIGINT, SIGTERM) ends it with exit code 0.
#include "decode_jpeg.h"
#include "floor_snowfall.h"
#include "floor_wakes.h"
#include "gfx/scale.h"
#include "shm_window.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

namespace {

// Shows the first frame, then wakes on the game's deadlines until asked to end.
void Run(ShmWindow& window, FloorSnowfall& snowfall, const sigset_t& sleepMask)
{
    snowfall.PaintFirst(window.Frame());
    const gfx::Rect all { 0, 0, window.Width(), window.Height() };
    window.Present({ &all, 1 });
    FloorWakes wakes(sleepMask);
    while (!QuitAsked() && !window.EndAsked()) {
        if (wakes.SnowfallDue()) {
            window.WaitUntilRead();
            window.Present(snowfall.Tick(window.Frame()));
        }
        window.ReadArrivedEvents();
        if (window.EndAsked())
            break;
        wakes.Sleep(window.Socket(), POLLIN);
    }
}

}

int main(int argc, char** argv)
{
    std::optional<DecodedPicture> picture;
    gfx::Scale scale;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 < argc && option == "--decode") {
            try {
                picture = DecodeJpegFile(argv[i + 1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "physical_floor: %s\n", e.what());
                return 1;
            }
        } else if (int n = 0, d = 1; i + 1 < argc && option == "--scale" && std::sscanf(argv[i + 1], "%d/%d", &n, &d) >= 1 && n > 0 && d > 0) {
            scale = gfx::Scale::Ratio(n, d);
        } else {
            std::fprintf(stderr, "usage: physical_floor [--decode <picture.jpg>] [--scale <n>[/<d>]]\n");
            return 2;
        }
    }

    const sigset_t sleepMask = CatchQuitSignals();

    try {
        ShmWindow window;
        FloorSnowfall snowfall(window.Width(), window.Height(), MakeBackground(picture, window.Width(), window.Height(), scale), scale);
        picture.reset();
        Run(window, snowfall, sleepMask);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "physical_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
