// A library for LD_PRELOAD that notes when a program first puts a frame on screen: on its first
// present call (present_hooks.h) it writes CLOCK_MONOTONIC, in nanoseconds, to the file named by
// SNOWFALL_BENCH_FIRST_FRAME_FILE, then forwards the call. The program itself is not changed, so
// the game and the floor are timed the same way: when the first frame's request is made.
#include "present_hooks.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::atomic<bool> g_presented { false };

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

const char* const present_hooks::kShimName = "first_present_shim";

void present_hooks::OnPresent()
{
    NoteFirstPresent();
}
