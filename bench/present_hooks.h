#pragma once
// The calls by which a program puts a frame on screen, for the bench's LD_PRELOAD libraries:
// SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects (an SDL program's present, the
// floor's), and Xlib's XPutImage and XShmPutImage made by the program itself (the game's present
// on X11). Each hook calls the library's OnPresent, then the real function. (SDL calls Xlib through
// pointers it looks up itself, which these hooks do not see.) Include this header in one source
// file of a library, which defines OnPresent and kShimName.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace present_hooks {

// The library's name, for its messages.
extern const char* const kShimName;
// Called before every present call is passed on.
void OnPresent();

// The real function of that name, found past this library in the lookup order.
template<typename Function>
Function NextSymbol(const char* name)
{
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (!symbol) {
        // The program called a function that does not exist without this library: nothing
        // sensible can be returned, and the measurement is void anyway.
        const char* error = ::dlerror();
        std::fprintf(stderr, "%s: %s not found: %s\n", kShimName, name, error ? error : "no reason given");
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

}

extern "C" int SDLCALL SDL_UpdateWindowSurface(SDL_Window* window)
{
    static const auto next = present_hooks::NextSymbol<int(SDLCALL*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    present_hooks::OnPresent();
    return next(window);
}

extern "C" int SDLCALL SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects)
{
    static const auto next
        = present_hooks::NextSymbol<int(SDLCALL*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    present_hooks::OnPresent();
    return next(window, rects, numrects);
}

// Declared with opaque pointers so that no X11 header is needed: the arguments are only passed on.
extern "C" int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int sourceX, int sourceY, int x,
    int y, unsigned width, unsigned height)
{
    static const auto next = present_hooks::NextSymbol<int (*)(void*, unsigned long, void*, void*, int, int, int, int,
        unsigned, unsigned)>("XPutImage");
    present_hooks::OnPresent();
    return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height);
}

extern "C" int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sourceX, int sourceY, int x,
    int y, unsigned width, unsigned height, int sendEvent)
{
    static const auto next = present_hooks::NextSymbol<int (*)(void*, unsigned long, void*, void*, int, int, int, int,
        unsigned, unsigned, int)>("XShmPutImage");
    present_hooks::OnPresent();
    return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
}
