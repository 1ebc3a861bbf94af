#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

// Reads a whole existing regular file for a picture, as the picture tick does four times a
// second. Throws EFOpenError ("Cannot open file <name>") when the file is missing, is not a
// regular file, or another program has it open for writing or writes it while it is read;
// EJPEG ("JPEG error #52") for a file beyond the size limit that is not a JPEG file, and
// EOutOfMemory for one that is. `fileName` is used exactly as given.
std::vector<std::uint8_t> ReadPictureFile(const std::string& fileName);

}
