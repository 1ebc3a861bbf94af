#pragma once

#include <cstdint>

struct SDL_Keysym;

namespace desktop {

// The virtual-key code of a key that SDL reports; 0 for keys the program does not name. The
// keypad's keys are told apart by where they are (their scancode): with Num Lock off they are the
// navigation keys printed on them, with Num Lock on they are the keypad's digits and point.
std::uint16_t VirtualKeyOf(const SDL_Keysym& key);

}
