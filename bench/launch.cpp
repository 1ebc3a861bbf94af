// launch: starts a program for a start-up measurement. It reads CLOCK_MONOTONIC, prints it in
// nanoseconds on standard output and replaces itself with the program, preloading the
// first-present library so that the program notes, on the same clock, when its first frame
// reaches the screen. The difference of the two is the time from process start to first frame,
// exec and dynamic linking included. A shell could only offer the wall clock, which may step.
//
// Usage: launch <first_present_shim.so> <first-frame-file> <program> [arguments...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: launch <first_present_shim.so> <first-frame-file> <program> [arguments...]\n");
        return 2;
    }
    std::string preload = argv[1];
    if (const char* earlier = std::getenv("LD_PRELOAD"); earlier && *earlier)
        preload += std::string(":") + earlier;
    if (::setenv("LD_PRELOAD", preload.c_str(), 1) != 0 || ::setenv("SNOWFALL_BENCH_FIRST_FRAME_FILE", argv[2], 1) != 0) {
        std::fprintf(stderr, "launch: setenv failed: %s\n", std::strerror(errno));
        return 1;
    }

    timespec now {};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        std::fprintf(stderr, "launch: clock_gettime failed: %s\n", std::strerror(errno));
        return 1;
    }
    // Flushed before the exec, which would otherwise throw the buffered number away.
    if (std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "launch: cannot write the start time: %s\n", std::strerror(errno));
        return 1;
    }
    ::execvp(argv[3], argv + 3);
    std::fprintf(stderr, "launch: cannot start %s: %s\n", argv[3], std::strerror(errno));
    return 127;
}
