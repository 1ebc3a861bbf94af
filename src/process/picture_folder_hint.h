// A newcomer who starts the game in a folder without player pictures sees an error box every few
// seconds; one line on standard error tells where the game looks and where the samples are.
#pragma once

#include <optional>
#include <string>

// The line to print when the current folder holds none of 1.jpg, 2.jpg and 3.jpg, or nothing
// when it holds any of them. `title` starts the line as on the program's other lines; the sample
// pictures are looked for beside the program at `executablePath`: installed under its prefix's
// share folder, or in the source tree above a build folder.
std::optional<std::string> PictureFolderHint(const std::string& title, const std::string& executablePath);
