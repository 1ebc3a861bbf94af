#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture decoded at full size, one 0x00RRGGBB word a pixel (SDL_PIXELFORMAT_XRGB8888), rows
// top to bottom without padding.
struct DecodedPicture {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> pixels;
};

// Decodes a whole JPEG file with libjpeg-turbo. Throws std::runtime_error on failure.
DecodedPicture DecodeJpegFile(const std::string& path);
