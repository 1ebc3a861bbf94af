#pragma once

#include "gfx/rect.h"

#include <cstdint>
#include <string>

namespace desktop {

enum class MouseButton {
    Left,
    Right,
    Middle
};

// Modifier keys held with an input event, as bit flags.
enum Modifier : unsigned {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

// Virtual-key codes: the numbers by which the program and its controls tell keys apart.
namespace Key {
inline constexpr std::uint16_t Back = 8;
inline constexpr std::uint16_t Tab = 9;
inline constexpr std::uint16_t Clear = 12; // the keypad's 5 with Num Lock off
inline constexpr std::uint16_t Return = 13;
inline constexpr std::uint16_t Shift = 16;
inline constexpr std::uint16_t Control = 17;
inline constexpr std::uint16_t Menu = 18; // Alt
inline constexpr std::uint16_t Escape = 27;
inline constexpr std::uint16_t Space = 32;
inline constexpr std::uint16_t Prior = 33; // Page Up
inline constexpr std::uint16_t Next = 34;  // Page Down
inline constexpr std::uint16_t End = 35;
inline constexpr std::uint16_t Home = 36;
inline constexpr std::uint16_t Left = 37;
inline constexpr std::uint16_t Up = 38;
inline constexpr std::uint16_t Right = 39;
inline constexpr std::uint16_t Down = 40;
inline constexpr std::uint16_t Insert = 45;
inline constexpr std::uint16_t Delete = 46;
// '0'..'9' are 48..57 and 'A'..'Z' are 65..90, as their ASCII codes.
inline constexpr std::uint16_t Numpad0 = 96;  // the keypad's digits with Num Lock on are 96..105
inline constexpr std::uint16_t Decimal = 110; // the keypad's point with Num Lock on
inline constexpr std::uint16_t F1 = 112;      // F1..F12 are 112..123
}

// One piece of input from the backend. Mouse positions are in the native window's client
// coordinates.
struct InputEvent {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        Text,         // typed characters, UTF-8, after the KeyDown that made them
        CloseRequest, // the window manager asks the window to close
        Exposed,      // the native window's contents were lost and must be presented again
        Moved,        // the native window was moved or sized; `place` is where it now lies
    };

    Kind kind { Kind::MouseMove };
    gfx::Point pos {};
    MouseButton button { MouseButton::Left };
    int clicks { 1 };        // 2 for the second press of a double-click
    std::uint16_t key { 0 }; // KeyDown, KeyUp
    unsigned mods { 0 };     // Modifier flags
    bool repeat { false };   // an auto-repeated KeyDown
    std::string text;        // Text
    gfx::Rect place {};      // Moved: the native window's place in screen coordinates
};

}
