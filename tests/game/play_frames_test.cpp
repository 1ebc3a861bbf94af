// A whole play session, frame by frame: the screen the headless backend shows after every present
// must stay exactly what it is today, whatever the window system does to get there faster.
#include "support/game_session.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using desktop::InputEvent;
using Unit15::Game;

constexpr std::int64_t kSessionMs = 8000;
constexpr std::int64_t kCheckpointMs = 1000;
// Fine enough that no two presents fall into one step (ticks are 125 ms apart, input a few
// hundred), so that every presented frame is seen.
constexpr std::int64_t kStepMs = 5;

// The screen's visible colours, FNV-1a over 32-bit words, chained onto `hash`.
std::uint64_t HashScreen(const gfx::Bitmap& screen, std::uint64_t hash)
{
    for (int y = 0; y < screen.Height(); ++y) {
        const gfx::Color* row = screen.Row(y);
        for (int x = 0; x < screen.Width(); ++x) {
            hash ^= row[x] & 0xFFFFFFu;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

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
// exit button released away from it (no click), a lost window content, and more arrows.
void ScriptInput(desktop::HeadlessBackend& backend)
{
    using K = InputEvent::Kind;
    const struct {
        std::int64_t at;
        K kind;
        std::uint16_t key;
    } keys[] = {
        { 300, K::KeyDown, desktop::Key::Right }, { 340, K::KeyUp, desktop::Key::Right },
        { 610, K::KeyDown, desktop::Key::Left }, { 650, K::KeyUp, desktop::Key::Left },
        { 930, K::KeyDown, desktop::Key::Left }, { 1010, K::KeyDown, desktop::Key::Left }, { 1040, K::KeyUp, desktop::Key::Left },
        { 1480, K::KeyDown, desktop::Key::Up }, { 1520, K::KeyUp, desktop::Key::Up },
        { 2050, K::KeyDown, desktop::Key::Tab }, { 2090, K::KeyUp, desktop::Key::Tab },
        { 2700, K::KeyDown, desktop::Key::Tab }, { 2740, K::KeyUp, desktop::Key::Tab },
        { 4400, K::KeyDown, desktop::Key::Down }, { 4440, K::KeyUp, desktop::Key::Down },
        { 5230, K::KeyDown, desktop::Key::Down }, { 5290, K::KeyDown, desktop::Key::Right }, { 5330, K::KeyUp, desktop::Key::Right },
        { 6800, K::KeyDown, desktop::Key::Left }, { 6840, K::KeyUp, desktop::Key::Left },
    };
    for (const auto& k : keys)
        backend.InjectAt(k.at, KeyEvent(k.kind, k.key));

    InputEvent typed;
    typed.kind = K::Text;
    typed.text = "a";
    backend.InjectAt(1700, KeyEvent(K::KeyDown, 'A'));
    backend.InjectAt(1700, typed);

    backend.InjectAt(3100, Mouse(K::MouseDown, { 690, 450 }));
    backend.InjectAt(3300, Mouse(K::MouseMove, { 500, 300 }));
    backend.InjectAt(3500, Mouse(K::MouseUp, { 500, 300 }));
    backend.InjectAt(3900, Mouse(K::MouseDown, { 260, 15 }));
    backend.InjectAt(3950, Mouse(K::MouseMove, { 260, 100 }));
    backend.InjectAt(4000, Mouse(K::MouseUp, { 260, 100 }));
    InputEvent exposed;
    exposed.kind = K::Exposed;
    backend.InjectAt(6000, exposed);
}

// The hash of every frame presented up to each checkpoint, chained. When drawing changes on
// purpose, run the test with SNOWFALL_PRINT_FRAME_HASHES=1 and paste the printed table here.
constexpr std::uint64_t kExpected[kSessionMs / kCheckpointMs] = {
    0x3BA9B30C3E6623C0ull,
    0x587C1A2CE1375A21ull,
    0xDB97BBC642851EF9ull,
    0x2B2A364F359806C0ull,
    0xACF6485D3D556517ull,
    0x80E9FE3D4B65F09Full,
    0xC35B16CA2AF6D47Dull,
    0x9B4289715FEC49AFull,
};

TEST(PlayFrames, EveryFramePresentedInAScriptedSessionIsUnchanged)
{
    TempCurrentDir dir;
    fixtures::WriteFile("1.jpg", fixtures::EncodeJpeg({ .width = 120, .height = 90, .gradient = true }));
    fixtures::WriteFile("2.jpg", fixtures::EncodeJpeg({ .width = 50, .height = 80, .red = 30, .green = 200, .blue = 60 }));
    fixtures::WriteFile("3.jpg", fixtures::EncodeJpeg({ .width = 64, .height = 48, .progressive = true, .gradient = true }));

    GameSession game;
    std::mt19937 engine(20261215);
    game.app->Random().SetScript([&engine](int n) { return n > 0 ? static_cast<int>(engine() % static_cast<unsigned>(n)) : 0; });
    ScriptInput(game.backend);
    game.Show();

    std::uint64_t hash = 0xCBF29CE484222325ull;
    int presentsSeen = game.backend.PresentCount();
    hash = HashScreen(game.backend.Screen(), hash);
    std::uint64_t actual[kSessionMs / kCheckpointMs] {};
    for (std::int64_t t = kStepMs; t <= kSessionMs; t += kStepMs) {
        ASSERT_TRUE(game.RunFor(kStepMs));
        if (game.backend.PresentCount() != presentsSeen) {
            presentsSeen = game.backend.PresentCount();
            hash = HashScreen(game.backend.Screen(), hash);
        }
        if (t % kCheckpointMs == 0)
            actual[t / kCheckpointMs - 1] = hash;
    }
    ASSERT_TRUE(game.boxes.empty());
    // The session must reach the paths that matter: hits change both boxes, a wrap resets them.
    EXPECT_GT(Game.HitCount, 0);

    if (std::getenv("SNOWFALL_PRINT_FRAME_HASHES")) {
        for (std::uint64_t h : actual)
            std::printf("    0x%016llXull,\n", static_cast<unsigned long long>(h));
    }
    for (std::size_t i = 0; i < std::size(actual); ++i)
        EXPECT_EQ(actual[i], kExpected[i]) << "frames up to second " << i + 1;
}

}
