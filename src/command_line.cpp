/*
 * Scans the arguments for two exact spellings and writes one of two texts, both fixed at compile
 * time, to standard output. Ending the program is left to the caller, who learns from the return
 * value whether something was printed.
 */
#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace {

// The version comes from the build, which takes it from the project's declaration.
constexpr const char* kVersionText = "snowfall " SNOWFALL_VERSION "\n";

// Adjacent literals join into one string, so each line needs its own \n. The option names are
// spelled again in PrintHelpOrVersion; change both together.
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
    "Options (every other argument is ignored):\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 when the game is left, and after --help or --version;\n"
    "1 when it cannot start, for instance without a display.\n";

}

bool PrintHelpOrVersion(int argc, char** argv)
{
    // Starts past argv[0], the program's name. With "foo --version --help", i = 1 matches nothing
    // and i = 2 prints the version and returns, so --help is not reached.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "--version") {
            std::fputs(argument == "--help" ? kHelpText : kVersionText, stdout);
            return true;
        }
    }
    // Nothing has been written here, also when argc is 0 or 1.
    return false;
}
