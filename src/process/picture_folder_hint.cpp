#include "process/picture_folder_hint.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kPictureNames { "1.jpg", "2.jpg", "3.jpg" };
// Where the package puts the samples; named when none are found beside the program.
constexpr const char* kPackagedSamples = "/usr/share/snowfall/pictures";

bool HoldsAPicture(const fs::path& folder)
{
    std::error_code error;
    for (const char* name : kPictureNames) {
        if (fs::exists(folder / name, error))
            return true;
    }
    return false;
}

std::string SampleFolder(const std::string& executablePath)
{
    const fs::path programFolder = fs::path(executablePath).parent_path();
    // /usr/games/snowfall and /usr/local/bin/snowfall install their samples under ../share; a
    // game built in the source tree (build/ or build/game/) finds them in its pictures/ folder.
    const fs::path candidates[] = { programFolder / ".." / "share" / "snowfall" / "pictures", programFolder / ".." / "pictures",
        programFolder / ".." / ".." / "pictures" };
    for (const fs::path& candidate : candidates) {
        if (HoldsAPicture(candidate))
            return fs::weakly_canonical(candidate).string();
    }
    return kPackagedSamples;
}

}

std::optional<std::string> PictureFolderHint(const std::string& title, const std::string& executablePath)
{
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (HoldsAPicture("."))
        return std::nullopt;
    const std::string folder = error ? std::string("the current folder") : current.string();
    return title + ": no 1.jpg, 2.jpg or 3.jpg in " + folder +
        ", where the game reads the player picture from;"
        " sample pictures are in "
        + SampleFolder(executablePath) + " (start the game there, or put your own JPEG photos here under those names)";
}
