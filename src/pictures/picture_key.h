#pragma once

#include <cstdint>
#include <span>

namespace forms {

// Stands for the bytes of a picture file: two files with equal keys hold equal bytes (a 128-bit
// hash, plus the length), so a picture decoded once can be shown again for the same bytes.
struct PictureKey {
    std::uint64_t size { 0 };
    std::uint64_t hashLow { 0 };
    std::uint64_t hashHigh { 0 };

    bool operator==(const PictureKey&) const = default;
};

PictureKey KeyOf(std::span<const std::uint8_t> bytes);

}
