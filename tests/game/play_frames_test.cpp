// A whole play session, frame by frame: every frame the paints leave must be exactly the frame a
// full repaint with every shortcut and cache off draws, whatever the window system does to get
// there faster, at display scales of 1 and 2 and at the fractional ones of 125, 150 and 175 %.
#include "support/game_session.h"
#include "support/gfx_printers.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using desktop::InputEvent;
using Unit15::Game;

constexpr std::int64_t kSessionMs = 8000;

InputEvent KeyEvent(InputEvent::Kind kind, std::uint16_t key)
{
    InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}

InputEvent Mouse(InputEvent::Kind kind, gfx::Point pos)
{
    InputEvent e;
    e.kind = kind;
    e.pos = pos;
    return e;
}

// What a player does: arrows (the first one moves the focus to the key box), a typed letter, Tab
// to the exit button and back, a drag of the player picture that cannot be dropped, a press on the
// exit button released away from it (no click), a lost window content, and more arrows. Mouse
// positions are the game's, given to the backend in device pixels.
void ScriptInput(desktop::HeadlessBackend& backend, gfx::Scale scale)
{
    auto Device = [](gfx::Scale s, gfx::Point p) { return gfx::Point { s.ToDevice(p.x), s.ToDevice(p.y) }; };
    using K = InputEvent::Kind;
    const struct {
        std::int64_t at;
        K kind;
        std::uint16_t key;
    } keys[] = {
        { 300, K::KeyDown, desktop::Key::Right },
        { 340, K::KeyUp, desktop::Key::Right },
        { 610, K::KeyDown, desktop::Key::Left },
        { 650, K::KeyUp, desktop::Key::Left },
        { 930, K::KeyDown, desktop::Key::Left },
        { 1010, K::KeyDown, desktop::Key::Left },
        { 1040, K::KeyUp, desktop::Key::Left },
        { 1480, K::KeyDown, desktop::Key::Up },
        { 1520, K::KeyUp, desktop::Key::Up },
        { 2050, K::KeyDown, desktop::Key::Tab },
        { 2090, K::KeyUp, desktop::Key::Tab },
        { 2700, K::KeyDown, desktop::Key::Tab },
        { 2740, K::KeyUp, desktop::Key::Tab },
        { 4400, K::KeyDown, desktop::Key::Down },
        { 4440, K::KeyUp, desktop::Key::Down },
        { 5230, K::KeyDown, desktop::Key::Down },
        { 5290, K::KeyDown, desktop::Key::Right },
        { 5330, K::KeyUp, desktop::Key::Right },
        { 6800, K::KeyDown, desktop::Key::Left },
        { 6840, K::KeyUp, desktop::Key::Left },
    };
    for (const auto& k : keys)
        backend.InjectAt(k.at, KeyEvent(k.kind, k.key));

    InputEvent typed;
    typed.kind = K::Text;
    typed.text = "a";
    backend.InjectAt(1700, KeyEvent(K::KeyDown, 'A'));
    backend.InjectAt(1700, typed);

    backend.InjectAt(3100, Mouse(K::MouseDown, Device(scale, { 690, 450 })));
    backend.InjectAt(3300, Mouse(K::MouseMove, Device(scale, { 500, 300 })));
    backend.InjectAt(3500, Mouse(K::MouseUp, Device(scale, { 500, 300 })));
    backend.InjectAt(3900, Mouse(K::MouseDown, Device(scale, { 260, 15 })));
    backend.InjectAt(3950, Mouse(K::MouseMove, Device(scale, { 260, 100 })));
    backend.InjectAt(4000, Mouse(K::MouseUp, Device(scale, { 260, 100 })));
    InputEvent exposed;
    exposed.kind = K::Exposed;
    backend.InjectAt(6000, exposed);
}

class PlayFrames : public ::testing::TestWithParam<gfx::Scale> { };

TEST_P(PlayFrames, EveryFramePaintedInAScriptedSessionEqualsAFullRepaint)
{
    const gfx::Scale scale = GetParam();
    TempCurrentDir dir;
    fixtures::WriteFile("1.jpg", fixtures::EncodeJpeg({ .width = 120, .height = 90, .gradient = true }));
    fixtures::WriteFile("2.jpg", fixtures::EncodeJpeg({ .width = 50, .height = 80, .red = 30, .green = 200, .blue = 60 }));
    fixtures::WriteFile("3.jpg", fixtures::EncodeJpeg({ .width = 64, .height = 48, .progressive = true, .gradient = true }));

    GameSession game({ 0, 0, scale.ToDevice(1024), scale.ToDevice(738) });
    game.backend.SetDisplayScale(scale);
    std::mt19937 engine(20261215);
    game.app->Random().SetScript([&engine](int n) { return n > 0 ? static_cast<int>(engine() % static_cast<unsigned>(n)) : 0; });
    ScriptInput(game.backend, scale);
    game.desktop.SetReferenceCheck(true);
    game.Show();

    ASSERT_TRUE(game.RunFor(kSessionMs));
    // At least a paint a tick was checked, besides those of the keys, the drag and the lost content.
    EXPECT_GT(game.backend.PresentCount(), kSessionMs / 125);
    EXPECT_TRUE(game.desktop.ReferenceDifferences().empty()) << game.desktop.ReferenceDifferences().size() << " frames differ";
    ASSERT_TRUE(game.boxes.empty());
    // The session must reach the paths that matter: hits change both boxes, a wrap resets them.
    EXPECT_GT(Game.HitCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayFrames,
    ::testing::Values(gfx::Scale(1), gfx::Scale(2), gfx::Scale::Ratio(5, 4), gfx::Scale::Ratio(3, 2), gfx::Scale::Ratio(7, 4)),
    [](const ::testing::TestParamInfo<gfx::Scale>& info) { return "Scale" + ScaleName(info.param); });

}
