// floor: the least an SDL2 program has to do to show a window like the game's, as the reference
// for what the toolkit brings along whatever is drawn: the game's wake-ups, system calls, memory
// and start-up are measured against it (its CPU time against physical_floor, which does the
// game's drawing). It opens the same borderless window over the desktop work area, fills it, and
// then wakes on the game's two timer deadlines (every 125 ms and every 250 ms) to draw and present
// one flake-sized square, and nothing else.
//
// Usage: floor [--decode <picture.jpg>]
//   With --decode the picture is decoded once at full size, kept for the whole run (as the game
//   keeps its background), and copied into the window before it is first presented.
//
// Any key, a mouse press or a quit request (SIGINT, SIGTERM) ends it with exit code 0.
#include "decode_jpeg.h"
#include "platform/session_bus.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The game's two timers: the snowfall and the player picture.
struct Wake {
    Uint64 intervalMs;
    Uint64 dueMs;
};

int Fail(const char* what)
{
    std::fprintf(stderr, "floor: %s failed: %s\n", what, SDL_GetError());
    return 1;
}

constexpr int FlakeSize = 10;

// Draws a flake-sized square, somewhere new each time, and presents only that square.
bool DrawFlake(SDL_Window* window, int& count)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    ++count;
    const SDL_Rect rect { (count * 37) % std::max(1, surface->w - FlakeSize), (count * 23) % std::max(1, surface->h - FlakeSize),
        FlakeSize, FlakeSize };
    Uint32 colour = count % 2 == 0 ? SDL_MapRGB(surface->format, 255, 255, 255) : SDL_MapRGB(surface->format, 40, 60, 90);
    return SDL_FillRect(surface, &rect, colour) == 0 && SDL_UpdateWindowSurfaceRects(window, &rect, 1) == 0;
}

bool EndsProgram(const SDL_Event& event)
{
    return event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN;
}

// Sleeps in SDL_WaitEventTimeout until the next deadline, so that the program uses no CPU time
// between wakes; deadlines that passed meanwhile merge into one wake, as the game's timers do.
int RunLoop(SDL_Window* window)
{
    Uint64 start = SDL_GetTicks64();
    std::array<Wake, 2> wakes { { { 125, start + 125 }, { 250, start + 250 } } };
    int flakes = 0;
    for (;;) {
        Uint64 now = SDL_GetTicks64();
        for (Wake& wake : wakes) {
            if (now < wake.dueMs)
                continue;
            wake.dueMs += ((now - wake.dueMs) / wake.intervalMs + 1) * wake.intervalMs;
            if (!DrawFlake(window, flakes))
                return Fail("drawing a flake");
        }
        Uint64 next = std::min(wakes[0].dueMs, wakes[1].dueMs);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(next - now)) && EndsProgram(event))
            return 0;
    }
}

int ShowWindow(const std::optional<DecodedPicture>& picture)
{
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        return Fail("SDL_GetDisplayUsableBounds");
    SDL_Window* window = SDL_CreateWindow("floor", area.x, area.y, area.w, area.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window)
        return Fail("SDL_CreateWindow");
    int code = 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        code = Fail("SDL_GetWindowSurface");
    else if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 60, 90)) != 0)
        code = Fail("SDL_FillRect");
    if (code == 0 && picture) {
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture->pixels.data()),
            picture->width, picture->height, 32, picture->width * 4, SDL_PIXELFORMAT_XRGB8888);
        if (!source)
            code = Fail("SDL_CreateRGBSurfaceWithFormatFrom");
        else if (SDL_BlitSurface(source, nullptr, surface, nullptr) != 0)
            code = Fail("SDL_BlitSurface");
        SDL_FreeSurface(source);
    }
    if (code == 0 && SDL_UpdateWindowSurface(window) != 0)
        code = Fail("SDL_UpdateWindowSurface");
    if (code == 0)
        code = RunLoop(window);
    SDL_DestroyWindow(window);
    return code;
}

}

int main(int argc, char** argv)
{
    std::optional<DecodedPicture> picture;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 < argc && option == "--decode") {
            try {
                picture = DecodeJpegFile(argv[i + 1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "floor: %s\n", e.what());
                return 1;
            }
        } else {
            std::fprintf(stderr, "usage: floor [--decode <picture.jpg>]\n");
            return 2;
        }
    }

    // Set before anything is created, as the game does: the plain X11 framebuffer, not one drawn
    // through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // And, as the game does, no session bus started for SDL where none runs.
    desktop::KeepDbusFromStartingABus();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return Fail("SDL_Init");
    int code = ShowWindow(picture);
    SDL_Quit();
    return code;
}
