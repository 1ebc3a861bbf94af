// Where the application title shows: the native window's title and every error box's caption.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "forms/error_box.h"
#include "forms/form.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, ShowsInTheWindowTitleAndTheErrorBoxCaption)
{
    desktop::HeadlessBackend backend;
    desktop::Desktop desktop(backend);
    // The title is expected to be the last part of this path, without its directories.
    forms::TApplication app(desktop, "/opt/games/\u96EA\u82B1\u904A\u6232", gfx::Bitmap()); // 雪花遊戲
    forms::TForm* form = nullptr;
    app.CreateForm(form);
    form->SetBounds(0, 0, 200, 100);
    form->Show();
    EXPECT_EQ(backend.Title(), "\u96EA\u82B1\u904A\u6232");

    std::string caption;
    // Set before ShowException, because the timer must read the caption and send Return while that
    // call is still under way.
    desktop.SetTimer(5, [&] {
        // Once the caption is stored, later ticks do nothing, so Return is sent a single time.
        if (const forms::ErrorBox* box = app.OpenErrorBox(); box && caption.empty()) {
            caption = box->Caption();
            desktop::InputEvent enter;
            enter.kind = desktop::InputEvent::Kind::KeyDown;
            enter.key = desktop::Key::Return;
            backend.Inject(enter);
        }
    });
    app.ShowException("Cannot open file 1.jpg");
    // The caption is compared as raw bytes, two for each of the title's four characters, unlike
    // the window title above, which keeps the encoding of the path.
    EXPECT_EQ(caption, "\xB3\xB7\xAA\xE1\xB9\x43\xC0\xB8");
}

}
