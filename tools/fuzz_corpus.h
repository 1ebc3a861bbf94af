#pragma once

#include <filesystem>

// Writes the picture fuzzer's seed pictures (small valid JPEG files of every kind the game reads:
// baseline, progressive, grey-scale, CMYK, with restart markers, with an EXIF orientation) into
// `seeds`, and hostile pictures (a few hundred bytes to a hundred kilobytes that claim huge sizes
// or thousands of empty scans) into `hostile`. Returns false when a file could not be written.
bool WriteFuzzCorpus(const std::filesystem::path& seeds, const std::filesystem::path& hostile);
