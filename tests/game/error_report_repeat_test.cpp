// A picture that stays missing, as the user meets it: the error box, the quiet spell after the
// user closes it, and the game in between. Real windows are driven on a real clock, which a busy
// machine stretches, so the spans are checked here on the virtual one.
#include "support/game_session.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// When error boxes opened and closed on the game's clock, looked at every millisecond.
struct BoxTimes {
    std::vector<std::int64_t> opened;
    std::vector<std::int64_t> closed;
};

void WatchBoxes(GameSession& game, BoxTimes& times)
{
    game.desktop.SetTimer(1, [&game, &times] {
        const bool open = game.app->OpenErrorBox() != nullptr;
        const bool wasOpen = times.opened.size() > times.closed.size();
        if (open != wasOpen)
            (open ? times.opened : times.closed).push_back(game.desktop.Now());
    });
}

TEST(ErrorReportRepeat, AClosedReportStaysAwayForTheQuietSpellWhileTheGameIsUsable)
{
    TempCurrentDir dir;
    fixtures::WriteFile("2.jpg", fixtures::EncodeJpeg({ .width = 60, .height = 45 }));
    fixtures::WriteFile("3.jpg", fixtures::EncodeJpeg({ .width = 80, .height = 60 }));
    GameSession game;
    BoxTimes times;
    WatchBoxes(game, times);
    game.AnswerErrorBoxes();
    game.Show();

    // The picture tick tries 1.jpg again and again; the report comes back at the first tick after
    // the quiet spell that follows the user's Enter.
    game.desktop.RunUntil([&times] { return times.closed.size() == 2; });
    ASSERT_EQ(game.boxes, std::vector<std::string>(2, "Cannot open file 1.jpg."));
    const std::int64_t away = times.opened[1] - times.closed[0];
    EXPECT_GE(away, forms::TApplication::kQuietAfterBoxMs);
    EXPECT_LE(away, forms::TApplication::kQuietAfterBoxMs + game.form->Timer2->Interval() + 1);

    // Within the quiet spell the game window has its input and focus back: Enter reaches the exit
    // button, however late in the spell it comes.
    game.backend.InjectAt(times.closed[1] + forms::TApplication::kQuietAfterBoxMs - 2,
        GameSession::KeyEvent(desktop::Key::Return));
    EXPECT_FALSE(game.RunFor(forms::TApplication::kQuietAfterBoxMs));
    EXPECT_TRUE(game.Ended());
    EXPECT_EQ(game.app->ErrorBoxesShown(), 2);
}

}
