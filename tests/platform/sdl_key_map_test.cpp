// Which virtual-key code the program sees for a key that SDL reports.
#include "desktop/input_event.h"
#include "platform/sdl_key_map.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

using namespace desktop;

// Checks the translation of SDL key events into virtual-key codes. KeyAt builds the event's key
// from a scancode, a symbol and modifier bits, and the tables pair such keys with the code
// expected from VirtualKeyOf. Keypad keys are tried under several modifiers, main keys with Num
// Lock on or off.
SDL_Keysym KeyAt(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod)
{
    SDL_Keysym key {};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

// One keypad key, named by its place on the keyboard, with the codes expected for both states of
// Num Lock.
struct KeypadCase {
    SDL_Scancode scancode;
    std::uint16_t numLockOff;
    std::uint16_t numLockOn;
};

TEST(SdlKeyMap, KeypadKeysNavigateWithNumLockOffAndAreDigitsWithItOn)
{
    // The digits' codes run on from Numpad0, so keypad 4 is Numpad0 + 4, while the period has a
    // code of its own, Decimal.
    const KeypadCase cases[] = {
        { SDL_SCANCODE_KP_4, Key::Left, Key::Numpad0 + 4 },
        { SDL_SCANCODE_KP_8, Key::Up, Key::Numpad0 + 8 },
        { SDL_SCANCODE_KP_6, Key::Right, Key::Numpad0 + 6 },
        { SDL_SCANCODE_KP_2, Key::Down, Key::Numpad0 + 2 },
        { SDL_SCANCODE_KP_7, Key::Home, Key::Numpad0 + 7 },
        { SDL_SCANCODE_KP_9, Key::Prior, Key::Numpad0 + 9 },
        { SDL_SCANCODE_KP_1, Key::End, Key::Numpad0 + 1 },
        { SDL_SCANCODE_KP_3, Key::Next, Key::Numpad0 + 3 },
        { SDL_SCANCODE_KP_5, Key::Clear, Key::Numpad0 + 5 },
        { SDL_SCANCODE_KP_0, Key::Insert, Key::Numpad0 },
        { SDL_SCANCODE_KP_PERIOD, Key::Delete, Key::Decimal },
    };
    for (const KeypadCase& c : cases) {
        // Whatever key symbol the keyboard layout gives the key, its place decides.
        const SDL_Keycode syms[] = { SDL_SCANCODE_TO_KEYCODE(c.scancode), SDLK_UNKNOWN };
        for (SDL_Keycode sym : syms) {
            EXPECT_EQ(VirtualKeyOf(KeyAt(c.scancode, sym, KMOD_NONE)), c.numLockOff) << SDL_GetScancodeName(c.scancode);
            // Shift alone must not turn the navigation keys into digits; only the Num Lock bit
            // does.
            EXPECT_EQ(VirtualKeyOf(KeyAt(c.scancode, sym, KMOD_SHIFT)), c.numLockOff) << SDL_GetScancodeName(c.scancode);
            EXPECT_EQ(VirtualKeyOf(KeyAt(c.scancode, sym, KMOD_NUM)), c.numLockOn) << SDL_GetScancodeName(c.scancode);
        }
    }
}

TEST(SdlKeyMap, MainKeysKeepTheirCodesWhateverNumLock)
{
    // Letters give their upper-case character even without Shift: SDLK_a becomes 'A'. Keypad Enter
    // shares Return with the main key, and F13, which has no code here, gives 0.
    const std::pair<SDL_Keysym, std::uint16_t> cases[] = {
        { KeyAt(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NUM), Key::Left },
        { KeyAt(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE), Key::Down },
        { KeyAt(SDL_SCANCODE_4, SDLK_4, KMOD_NUM), '4' },
        { KeyAt(SDL_SCANCODE_A, SDLK_a, KMOD_NONE), 'A' },
        { KeyAt(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NUM), Key::Escape },
        { KeyAt(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE), Key::Return },
        { KeyAt(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE), Key::Prior },
        { KeyAt(SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE), 0 },
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(VirtualKeyOf(key), code) << SDL_GetScancodeName(key.scancode);
}

}
