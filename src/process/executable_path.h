#pragma once

#include <string>

// The path of the executable file the system started, as the file system spells it. The kernel's
// link /proc/self/exe names the file itself, whatever name or symbolic link it was started
// through; `argv0` (which may be null) is the answer only where that link cannot be read.
std::string ExecutablePath(const char* argv0);
