#pragma once

#include <cstdint>
#include <span>

// The pictures the program carries inside it (generated from assets/ at build time).
namespace embedded {
std::span<const std::uint8_t> background_jpg();
std::span<const std::uint8_t> player_jpg();
std::span<const std::uint8_t> icon_rgba();
}
