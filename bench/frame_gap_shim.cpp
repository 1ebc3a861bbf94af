// A library for LD_PRELOAD that notes the longest wait between two frames a program puts on
// screen in its first seconds: it notes the time of every present call (present_hooks.h; the
// game puts one image per rectangle, back to back, so puts less than a millisecond apart count as
// one frame), and at the first one SNOWFALL_BENCH_GAP_SECONDS seconds after the process started
// it writes "longest-gap-ms frames" to the file named by SNOWFALL_BENCH_GAP_FILE, counting from
// the first frame. A game whose loop is held up by work shows it here as a long gap, whatever the
// work was.
#include "present_hooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

long long NowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Puts closer together than this belong to one frame.
constexpr long long kSameFrameNs = 1000000;

const long long g_startNs = NowNs();
long long g_lastNs = 0;
long long g_longestNs = 0;
int g_frames = 0;
bool g_written = false;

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

// Called on the program's loop thread only: the game and SDL present from the thread that owns
// the window.
void NoteFrame()
{
    if (g_written)
        return;
    const long long now = NowNs();
    if (g_frames > 0 && now - g_lastNs < kSameFrameNs) {
        g_lastNs = now;
        return;
    }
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

const char* const present_hooks::kShimName = "frame_gap_shim";

void present_hooks::OnPresent()
{
    NoteFrame();
}
