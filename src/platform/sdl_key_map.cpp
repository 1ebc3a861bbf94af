/*
 * Translates an SDL key event's keysym into the program's key code in two stages. Keypad digits
 * and the point are looked up by scancode and settled by the Num Lock bit; whatever that table
 * lacks goes on by keycode, through ranges for letters, digits and function keys and then a
 * switch. Nothing is stored between calls.
 */
#include "platform/sdl_key_map.h"

#include "desktop/input_event.h"

#include <SDL.h>

#include <optional>

namespace desktop {

namespace {

// A keypad key: the navigation key it is with Num Lock off, the key it is with Num Lock on.
struct KeypadKey {
    SDL_Scancode scancode;
    std::uint16_t navigation;
    std::uint16_t numeric;
};

constexpr KeypadKey kKeypad[] = {
    { SDL_SCANCODE_KP_0, Key::Insert, Key::Numpad0 },
    { SDL_SCANCODE_KP_1, Key::End, Key::Numpad0 + 1 },
    { SDL_SCANCODE_KP_2, Key::Down, Key::Numpad0 + 2 },
    { SDL_SCANCODE_KP_3, Key::Next, Key::Numpad0 + 3 },
    { SDL_SCANCODE_KP_4, Key::Left, Key::Numpad0 + 4 },
    { SDL_SCANCODE_KP_5, Key::Clear, Key::Numpad0 + 5 },
    { SDL_SCANCODE_KP_6, Key::Right, Key::Numpad0 + 6 },
    { SDL_SCANCODE_KP_7, Key::Home, Key::Numpad0 + 7 },
    { SDL_SCANCODE_KP_8, Key::Up, Key::Numpad0 + 8 },
    { SDL_SCANCODE_KP_9, Key::Prior, Key::Numpad0 + 9 },
    { SDL_SCANCODE_KP_PERIOD, Key::Delete, Key::Decimal },
};

// An empty result means "not in the table", so the caller goes on by keycode. Keypad Enter takes
// that way and ends as Key::Return.
std::optional<std::uint16_t> KeypadKeyOf(const SDL_Keysym& key)
{
    for (const KeypadKey& k : kKeypad) {
        if (k.scancode == key.scancode)
            return (key.mod & KMOD_NUM) ? k.numeric : k.navigation;
    }
    return std::nullopt;
}

}

std::uint16_t VirtualKeyOf(const SDL_Keysym& key)
{
    // This must come first: the keycode stage below never looks at Num Lock and has no case for
    // SDLK_KP_0 to SDLK_KP_9.
    if (auto keypad = KeypadKeyOf(key))
        return *keypad;
    const SDL_Keycode sym = key.sym;
    // SDL's letter keycodes are the lowercase characters, so SDLK_c is 2 past SDLK_a and gives
    // 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<std::uint16_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<std::uint16_t>('0' + (sym - SDLK_0));
    // SDLK_F5 gives Key::F1 + 4; F13 and above reach the default and give 0.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<std::uint16_t>(Key::F1 + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Back;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::Prior;
    case SDLK_PAGEDOWN: return Key::Next;
    case SDLK_CLEAR: return Key::Clear;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::Menu;
    default: return 0;
    }
}

}
