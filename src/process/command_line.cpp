/*
 * Walks the arguments from left to right until one settles the outcome: help and version go
 * through PrintToStandardOutput, whose result becomes the exit code, an unknown option gives 2,
 * and reaching the end or "--" gives no code. Because the first match returns, "--help --bogus"
 * prints the help while "--bogus --help" is refused.
 */
#include "process/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The version comes from the build, which takes it from the project's declaration.
constexpr const char* kVersionText = "snowfall " SNOWFALL_VERSION "\n";

constexpr const char* kHelpText =
    "Usage: snowfall [--help | --version]\n"
    "\n"
    "A snowfall game: white flakes drift down over a winter forest, you steer a small\n"
    "picture with the arrow keys, and the message at the top left counts the flakes\n"
    "that hit it. The exit button, Esc in the key box or a mouse press on the\n"
    "background leaves the game.\n"
    "\n"
    "Four times a second the game reads the player picture from the JPEG files 1.jpg,\n"
    "2.jpg and 3.jpg in the current directory. A missing or broken file is reported\n"
    "in an error box and the game goes on. Sample pictures are installed with the\n"
    "game, and its menu entry starts it in their folder.\n"
    "\n"
    "Options (arguments that are not options are ignored):\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 when the game is left, and after --help or --version;\n"
    "1 when it cannot start, for instance without a display, or when the help\n"
    "or version cannot be written; 2 for an unknown option.\n";

constexpr int kUsageErrorCode = 2;

// Writes TEXT to standard output and returns the exit code: 0, or 1 with the reason on standard
// error when it could not all be written (to a full disk, say).
int PrintToStandardOutput(const char* text)
{
    // Cleared so that a value left by an earlier call is not reported as the reason for a failure
    // here.
    errno = 0;
    // fputs may only fill the buffer; the flush brings a failed write to light while the exit code
    // can still tell of it.
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    if (written)
        return 0;
    // Saved at once, since fprintf may change errno.
    const int error = errno;
    std::fprintf(stderr, "snowfall: write error%s%s\n", error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
    return 1;
}

}

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "--version")
            return PrintToStandardOutput(argument == "--help" ? kHelpText : kVersionText);
        // The size test lets "-" pass and keeps front() away from an empty argument.
        if (argument.size() > 1 && argument.front() == '-') {
            std::fprintf(stderr, "snowfall: unknown option '%s'\nTry 'snowfall --help' for more information.\n", argv[i]);
            return kUsageErrorCode;
        }
    }
    return std::nullopt;
}
