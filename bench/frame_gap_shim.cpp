// A library for LD_PRELOAD that notes the longest wait between two frames an SDL program puts on
// screen in its first seconds: it notes the time of every call of SDL_UpdateWindowSurface or
// SDL_UpdateWindowSurfaceRects, and at the first such call SNOWFALL_BENCH_GAP_SECONDS seconds
// after the process started it writes "longest-gap-ms frames" to the file named by
// SNOWFALL_BENCH_GAP_FILE, counting from the first frame. A game whose loop is held up by work
// shows it here as a long gap, whatever the work was.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <string>

namespace {

long long NowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

const long long g_startNs = NowNs();
long long g_lastNs = 0;
long long g_longestNs = 0;
int g_frames = 0;
bool g_written = false;

template<typename Function>
Function NextSymbol(const char* name)
{
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "frame_gap_shim: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

void Write(const char* path)
{
    const std::string partial = std::string(path) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "frame_gap_shim: cannot create %s\n", partial.c_str());
        return;
    }
    std::fprintf(file, "%.1f %d\n", static_cast<double>(g_longestNs) / 1e6, g_frames);
    if (std::fclose(file) != 0 || std::rename(partial.c_str(), path) != 0)
        std::fprintf(stderr, "frame_gap_shim: cannot write %s\n", path);
}

// Called on the program's loop thread only: SDL presents from the thread that owns the window.
void NoteFrame()
{
    if (g_written)
        return;
    const long long now = NowNs();
    const char* seconds = std::getenv("SNOWFALL_BENCH_GAP_SECONDS");
    const long long spanNs = static_cast<long long>((seconds ? std::atof(seconds) : 5.0) * 1e9);
    if (g_frames > 0)
        g_longestNs = std::max(g_longestNs, now - g_lastNs);
    g_lastNs = now;
    ++g_frames;
    if (now - g_startNs >= spanNs) {
        g_written = true;
        if (const char* path = std::getenv("SNOWFALL_BENCH_GAP_FILE"); path && *path)
            Write(path);
    }
}

}

extern "C" int SDLCALL SDL_UpdateWindowSurface(SDL_Window* window)
{
    static const auto next = NextSymbol<int(SDLCALL*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    NoteFrame();
    return next(window);
}

extern "C" int SDLCALL SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects)
{
    static const auto next
        = NextSymbol<int(SDLCALL*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    NoteFrame();
    return next(window, rects, numrects);
}
