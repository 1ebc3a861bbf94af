// floor: the least an SDL2 program has to do to show what the game shows, as the reference the
// game's CPU time, memory and start-up are measured against. It opens the same borderless window
// over the desktop work area, fills it, and then wakes on the game's two timer deadlines (every
// 125 ms and every 250 ms) to draw and present one flake-sized square, and nothing else.
//
// Usage: floor [--decode <picture.jpg>] [--flakes <count>x<size>]
//   With --decode the picture is decoded once at full size, kept for the whole run (as the game
//   keeps its background), and copied into the window before it is first presented.
//   With --flakes each wake draws and presents <count> squares of <size> pixels instead of one
//   of 10: the damage of a game drawn at a high-density display's scale.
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
#include <vector>

namespace {

// How much each wake draws: one flake, or as much as --flakes asks.
struct Damage {
    int count { 1 };
    int size { 10 };
};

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

// Draws flake-sized squares, somewhere new each time, and presents only those squares.
bool DrawFlakes(SDL_Window* window, int& count, Damage damage)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    std::vector<SDL_Rect> rects;
    for (int i = 0; i < damage.count; ++i) {
        ++count;
        rects.push_back({ (count * 37) % std::max(1, surface->w - damage.size), (count * 23) % std::max(1, surface->h - damage.size),
            damage.size, damage.size });
        Uint32 colour = count % 2 == 0 ? SDL_MapRGB(surface->format, 255, 255, 255) : SDL_MapRGB(surface->format, 40, 60, 90);
        if (SDL_FillRect(surface, &rects.back(), colour) != 0)
            return false;
    }
    return SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0;
}

bool EndsProgram(const SDL_Event& event)
{
    return event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN;
}

// Sleeps in SDL_WaitEventTimeout until the next deadline, so that the program uses no CPU time
// between wakes; deadlines that passed meanwhile merge into one wake, as the game's timers do.
int RunLoop(SDL_Window* window, Damage damage)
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
            if (!DrawFlakes(window, flakes, damage))
                return Fail("drawing a flake");
        }
        Uint64 next = std::min(wakes[0].dueMs, wakes[1].dueMs);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(next - now)) && EndsProgram(event))
            return 0;
    }
}

int ShowWindow(const std::optional<DecodedPicture>& picture, Damage damage)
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
        code = RunLoop(window, damage);
    SDL_DestroyWindow(window);
    return code;
}

}

int main(int argc, char** argv)
{
    std::optional<DecodedPicture> picture;
    Damage damage;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 < argc && option == "--decode") {
            try {
                picture = DecodeJpegFile(argv[i + 1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "floor: %s\n", e.what());
                return 1;
            }
        } else if (i + 1 < argc && option == "--flakes" && std::sscanf(argv[i + 1], "%dx%d", &damage.count, &damage.size) == 2
            && damage.count > 0 && damage.size > 0) {
            continue;
        } else {
            std::fprintf(stderr, "usage: floor [--decode <picture.jpg>] [--flakes <count>x<size>]\n");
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
    int code = ShowWindow(picture, damage);
    SDL_Quit();
    return code;
}
