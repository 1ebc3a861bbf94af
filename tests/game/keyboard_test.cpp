// Keyboard focus, the dialog keys and steering on the real game window.
#include "support/game_session.h"

#include <gtest/gtest.h>

namespace {

namespace Key = desktop::Key;
using desktop::ModAlt;
using desktop::ModCtrl;
using desktop::ModShift;
using Unit15::Game;

enum class Focus {
    ExitButton,
    KeyBox
};

// A key pressed from a known focus, and the state expected afterwards. If the key ends the game,
// only that is checked and the remaining expectations are not compared.
struct KeyCase {
    const char* name;
    std::uint16_t key;
    unsigned mods;
    const char* typed; // the text input that comes with the key, if any
    Focus focusBefore;
    Focus focusAfter;
    // Offsets from the starting place 700, 450, not positions.
    int dLeft, dTop;
    bool ends;
    // The whole text, not just what was typed. The caret starts before "Edit1", so typing "a"
    // gives "aEdit1".
    const char* keyBoxText;
};

class KeyboardSession : public GameSession {
public:
    explicit KeyboardSession(Focus focus)
    {
        // No ticks: the key-downs' own effects are what is looked at.
        form->Timer1->SetEnabled(false);
        form->Timer2->SetEnabled(false);
        Show();
        // The exit button has the focus at the start, so one Tab reaches the key box. The 1 ms run
        // lets the Tab take effect before the test sends its own keys.
        if (focus == Focus::KeyBox) {
            backend.KeyDown(Key::Tab);
            RunFor(1);
        }
    }
    // Whatever is not the key box counts as the exit button, which is why the test of the starting
    // focus asks Button1 itself.
    Focus CurrentFocus() const { return form->Edit1->Focused() ? Focus::KeyBox : Focus::ExitButton; }
};

TEST(Keyboard, RightAfterTheStartTheExitButtonHasTheFocus)
{
    KeyboardSession game(Focus::ExitButton);
    EXPECT_TRUE(game.form->Button1->Focused());
    EXPECT_FALSE(game.form->MaskEdit1->Focused());
}

TEST(Keyboard, EachKeyDownActsByWhichControlHasTheFocus)
{
    // On the exit button an arrow key only moves the focus, and with Alt not even that; in the key
    // box it steers by 20 whatever the modifier. Enter ends the game only from the exit button and
    // without modifiers, Esc only from the key box.
    const KeyCase cases[] = {
        { "Left", Key::Left, 0, nullptr, Focus::ExitButton, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Up with Shift", Key::Up, ModShift, nullptr, Focus::ExitButton, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Right with Ctrl", Key::Right, ModCtrl, nullptr, Focus::ExitButton, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Down with Alt", Key::Down, ModAlt, nullptr, Focus::ExitButton, Focus::ExitButton, 0, 0, false, "Edit1" },
        { "Tab", Key::Tab, 0, nullptr, Focus::ExitButton, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Shift+Tab", Key::Tab, ModShift, nullptr, Focus::ExitButton, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Enter", Key::Return, 0, nullptr, Focus::ExitButton, Focus::ExitButton, 0, 0, true, "Edit1" },
        { "Enter with Shift", Key::Return, ModShift, nullptr, Focus::ExitButton, Focus::ExitButton, 0, 0, false, "Edit1" },
        { "Enter with Ctrl", Key::Return, ModCtrl, nullptr, Focus::ExitButton, Focus::ExitButton, 0, 0, false, "Edit1" },
        { "Esc", Key::Escape, 0, nullptr, Focus::ExitButton, Focus::ExitButton, 0, 0, false, "Edit1" },
        { "a letter", 'A', 0, "a", Focus::ExitButton, Focus::ExitButton, 0, 0, false, "Edit1" },

        { "Left", Key::Left, 0, nullptr, Focus::KeyBox, Focus::KeyBox, -20, 0, false, "Edit1" },
        { "Right", Key::Right, 0, nullptr, Focus::KeyBox, Focus::KeyBox, 20, 0, false, "Edit1" },
        { "Up with Shift", Key::Up, ModShift, nullptr, Focus::KeyBox, Focus::KeyBox, 0, -20, false, "Edit1" },
        { "Down with Ctrl", Key::Down, ModCtrl, nullptr, Focus::KeyBox, Focus::KeyBox, 0, 20, false, "Edit1" },
        { "Left with Alt", Key::Left, ModAlt, nullptr, Focus::KeyBox, Focus::KeyBox, -20, 0, false, "Edit1" },
        { "Tab", Key::Tab, 0, nullptr, Focus::KeyBox, Focus::ExitButton, 0, 0, false, "Edit1" },
        { "Shift+Tab", Key::Tab, ModShift, nullptr, Focus::KeyBox, Focus::ExitButton, 0, 0, false, "Edit1" },
        { "Enter", Key::Return, 0, nullptr, Focus::KeyBox, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Enter with Alt", Key::Return, ModAlt, nullptr, Focus::KeyBox, Focus::KeyBox, 0, 0, false, "Edit1" },
        { "Space", Key::Space, 0, " ", Focus::KeyBox, Focus::KeyBox, 0, 0, false, " Edit1" },
        { "Esc", Key::Escape, 0, nullptr, Focus::KeyBox, Focus::KeyBox, 0, 0, true, "Edit1" },
        { "Esc with Shift", Key::Escape, ModShift, nullptr, Focus::KeyBox, Focus::KeyBox, 0, 0, true, "Edit1" },
        { "a letter", 'A', 0, "a", Focus::KeyBox, Focus::KeyBox, 0, 0, false, "aEdit1" },
        { "End then a letter", Key::End, 0, "z", Focus::KeyBox, Focus::KeyBox, 0, 0, false, "Edit1z" },
    };
    for (const KeyCase& c : cases) {
        std::string name = std::string(c.name) + (c.focusBefore == Focus::KeyBox ? " in the key box" : " on the exit button");
        // Each case gets its own session, since a key can move the focus, steer, edit the text or
        // end the game.
        KeyboardSession game(c.focusBefore);
        ASSERT_EQ(game.CurrentFocus(), c.focusBefore) << name;
        game.backend.KeyDown(c.key, c.mods);
        // Text follows its key-down, as from a keyboard. In the End case the caret has therefore
        // moved before "z" arrives, giving "Edit1z".
        if (c.typed)
            game.backend.Type(c.typed);
        game.backend.KeyUp(c.key, c.mods);
        bool running = game.RunFor(1);
        EXPECT_EQ(!running, c.ends) << name;
        if (!running)
            continue;
        EXPECT_EQ(game.CurrentFocus(), c.focusAfter) << name;
        // The game's own position is read, not the picture's, because the picture follows only at
        // a tick and the timers are off. Left in the key box gives 700 - 20 = 680.
        EXPECT_EQ(Game.PlayerLeft, 700 + c.dLeft) << name;
        EXPECT_EQ(Game.PlayerTop, 450 + c.dTop) << name;
        EXPECT_EQ(game.form->Edit1->Text(), c.keyBoxText) << name;
    }
}

TEST(Keyboard, SpaceOnTheExitButtonClicksWhenReleased)
{
    KeyboardSession game(Focus::ExitButton);
    game.backend.KeyDown(Key::Space);
    // A repeat, as from a held key. The game must still be running after it, since a click on this
    // button would end it.
    game.backend.KeyDown(Key::Space, 0, true);
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_TRUE(game.form->Button1->Pressed());
    game.backend.KeyUp(Key::Space);
    EXPECT_FALSE(game.RunFor(1));
}

TEST(Keyboard, KeyBoxEditingKeysMoveTheCaretAndDelete)
{
    KeyboardSession game(Focus::KeyBox);
    // From "Edit1" with the caret in front: End and Back leave "Edit", Home and Delete leave
    // "dit", and Right puts the caret after the "d".
    for (std::uint16_t key : { Key::End, Key::Back, Key::Home, Key::Delete, Key::Right })
        game.backend.KeyDown(key);
    game.backend.Type("\xE9\x9B\xA2"); // 離, typed after the caret moved right once
    ASSERT_TRUE(game.RunFor(1));
    // The character is typed as three UTF-8 bytes but held as its two code-page bytes.
    EXPECT_EQ(game.form->Edit1->Text(), "d\xC2\xF7it");
}

class SteeringSession : public GameSession {
public:
    SteeringSession()
    {
        form->Timer2->SetEnabled(false);
        Show();
        ParkFlakes();
        backend.KeyDown(Key::Tab);
        // Stopping just after the first tick leaves the next one over 100 ms away. A run of 10 ms
        // then stays between ticks, and one of 125 ms takes in a single tick.
        RunFor(130); // focus in the key box, first tick done
    }
    // Where the player is shown, which lags behind Game.PlayerLeft until a tick copies it over.
    int PictureLeft() const { return form->Image2->Left(); }
};

TEST(Steering, KeyDownsBetweenTicksAddUpAndShowClampedAtTheNextTick)
{
    SteeringSession game;
    Game.PlayerLeft = 10;
    for (int i = 0; i < 3; ++i)
        game.backend.KeyDown(Key::Left, 0, i > 0);
    ASSERT_TRUE(game.RunFor(10));
    // 10 - 3 * 20 = -50: a key-down does not clamp, so the value may lie outside the bounds until
    // the tick brings it back to 0.
    EXPECT_EQ(Game.PlayerLeft, -50);
    EXPECT_EQ(game.PictureLeft(), 700); // nothing moves until the tick
    ASSERT_TRUE(game.RunFor(125));
    EXPECT_EQ(game.PictureLeft(), 0);
}

TEST(Steering, LeftThenRightBetweenTwoTicksLeavesThePlayerWhereItWas)
{
    SteeringSession game;
    game.backend.KeyDown(Key::Left);
    game.backend.KeyDown(Key::Right);
    ASSERT_TRUE(game.RunFor(125));
    EXPECT_EQ(game.PictureLeft(), 700);
}

TEST(Steering, HoldingRightStopsAtTheRightBound)
{
    SteeringSession game;
    // One key-down per tick: 700 goes to 720, then 740 is cut to 730, and each later 750 is cut to
    // 730 again.
    for (int i = 0; i < 6; ++i) {
        game.backend.KeyDown(Key::Right, 0, i > 0);
        ASSERT_TRUE(game.RunFor(125));
    }
    EXPECT_EQ(game.PictureLeft(), 730);
    // The clamped value is written back as well. Otherwise six key-downs would have left 820 here,
    // and steering left would seem dead until the excess was used up.
    EXPECT_EQ(Game.PlayerLeft, 730);
}

TEST(Steering, TypedTextIsGoneAfterTheNextTick)
{
    SteeringSession game;
    game.backend.Type("hello");
    // A run too short for a tick shows that the text does reach the box before the tick empties
    // it.
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(game.form->Edit1->Text(), "hello");
    ASSERT_TRUE(game.RunFor(125));
    EXPECT_EQ(game.form->Edit1->Text(), "");
}

TEST(Steering, DuringADragOtherKeysGoStraightToTheFocusedControl)
{
    SteeringSession game;
    // The point lies on the player picture, so the press starts a drag.
    game.backend.Press({ 710, 460 });
    game.backend.KeyDown(Key::Tab); // no focus move during a drag
    game.backend.KeyDown(Key::Left);
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(game.form->DragControl(), game.form->Image2);
    EXPECT_TRUE(game.form->Edit1->Focused());
    // No tick has run, so the steering shows in the game's position only: 700 - 20.
    EXPECT_EQ(Game.PlayerLeft, 680);
}

}
