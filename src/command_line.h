// The two command-line questions a Linux user expects every program to answer.
#pragma once

// Prints the usage or the version to standard output when an argument is "--help" or
// "--version", whichever comes first, and returns true; the program should then end with code 0.
// Every other argument is ignored, so this returns false when neither is given.
bool PrintHelpOrVersion(int argc, char** argv);
