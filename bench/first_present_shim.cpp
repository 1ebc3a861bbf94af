// A library for LD_PRELOAD that notes when a program first puts a frame on screen: on the first
// call of SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects (the floor's way), or of Xlib's
// XPutImage or XShmPutImage made by the program itself (the game's way on X11), it writes
// CLOCK_MONOTONIC, in nanoseconds, to the file named by SNOWFALL_BENCH_FIRST_FRAME_FILE, then
// forwards the call. The program itself is not changed, so the game and the floor are timed the
// same way: when the first frame's request is made. (SDL calls Xlib through pointers it looks up
// itself, which this library does not see.)
#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <string>

namespace {

std::atomic<bool> g_presented { false };

// SDL's own function of that name, found past this library in the lookup order.
template<typename Function>
Function NextSymbol(const char* name)
{
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (!symbol) {
        // The program called a function that does not exist without this library: nothing
        // sensible can be returned, and the measurement is void anyway.
        const char* error = ::dlerror();
        std::fprintf(stderr, "first_present_shim: %s not found: %s\n", name, error ? error : "no reason given");
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

// The file is written under a temporary name and then renamed, so that a reader waiting for it
// never sees half a number.
void WriteTime(const char* path, long long nanoseconds)
{
    std::string partial = std::string(path) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "first_present_shim: cannot create %s: %s\n", partial.c_str(), std::strerror(errno));
        return;
    }
    bool written = std::fprintf(file, "%lld\n", nanoseconds) > 0;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path) != 0)
        std::fprintf(stderr, "first_present_shim: cannot write %s: %s\n", path, std::strerror(errno));
}

void NoteFirstPresent()
{
    if (g_presented.exchange(true))
        return;
    timespec now {};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        std::fprintf(stderr, "first_present_shim: clock_gettime failed: %s\n", std::strerror(errno));
        return;
    }
    const char* path = std::getenv("SNOWFALL_BENCH_FIRST_FRAME_FILE");
    if (!path || !*path)
        return;
    WriteTime(path, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

}

extern "C" int SDLCALL SDL_UpdateWindowSurface(SDL_Window* window)
{
    static const auto next = NextSymbol<int(SDLCALL*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    NoteFirstPresent();
    return next(window);
}

extern "C" int SDLCALL SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects)
{
    static const auto next
        = NextSymbol<int(SDLCALL*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    NoteFirstPresent();
    return next(window, rects, numrects);
}

// Xlib's and MIT-SHM's functions, declared with opaque pointers so that no X11 header is needed:
// the arguments are only passed on.
extern "C" int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int sourceX, int sourceY, int x,
    int y, unsigned width, unsigned height)
{
    static const auto next
        = NextSymbol<int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned)>("XPutImage");
    NoteFirstPresent();
    return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height);
}

extern "C" int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sourceX, int sourceY, int x,
    int y, unsigned width, unsigned height, int sendEvent)
{
    static const auto next = NextSymbol<int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int)>(
        "XShmPutImage");
    NoteFirstPresent();
    return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
}
