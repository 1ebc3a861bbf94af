// The command line as a Linux user expects a program to take it: --help and --version answered,
// an unknown option refused, and every other argument left alone.
#pragma once

#include <optional>

// Reads the options in order and answers the first that asks something: "--help" prints the
// usage and "--version" the version to standard output (code 0, or 1 when the output cannot be
// written), and an unknown option is reported on standard error with a hint to --help (code 2).
// Returns that exit code, or nothing when the program should start the game; arguments that are
// not options ("-" and everything after "--" included) are ignored.
std::optional<int> AnswerCommandLine(int argc, char** argv);
