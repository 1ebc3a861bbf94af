// Writes a photo-like JPEG for the benchmarks and the real-window tests, so that no large
// picture is kept in the repository.
//
//   write_photo PATH WIDTH HEIGHT [--progressive] [--arithmetic] [--444] [--tint RRGGBB] [--noise N]
#include "photo_jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PATH WIDTH HEIGHT [--progressive] [--arithmetic] [--444] [--tint RRGGBB] [--noise N]\n", argv[0]);
        return 2;
    }
    PhotoOptions options;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--progressive") {
            options.progressive = true;
        } else if (option == "--arithmetic") {
            options.arithmetic = true;
        } else if (option == "--444") {
            options.fullChroma = true;
        } else if (option == "--tint" && i + 1 < argc) {
            options.tint = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16));
            options.tinted = true;
        } else if (option == "--noise" && i + 1 < argc) {
            options.noise = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], option.c_str());
            return 2;
        }
    }
    try {
        WritePhotoJpeg(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
