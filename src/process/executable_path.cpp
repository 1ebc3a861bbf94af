/*
 * Asks the kernel's link first and falls back to `argv0`, with null turned into an empty string.
 */
#include "process/executable_path.h"

#include <filesystem>
#include <system_error>

std::string ExecutablePath(const char* argv0)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !path.empty())
        return path.string();
    return argv0 ? argv0 : "";
}
