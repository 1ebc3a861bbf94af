// A failure before the message loop runs: the "Application Error" box.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "forms/error_box.h"
#include "forms/exception.h"
#include "forms/form.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupFailure, NamesTheFailuresClassAndMessage)
{
    const std::pair<std::exception_ptr, std::string> cases[] = {
        { std::make_exception_ptr(forms::EOutOfResources("Not enough timers available")), "Exception EOutOfResources.\nNot enough timers available." },
        { std::make_exception_ptr(forms::EFOpenError("Cannot open file x.jpg")), "Exception EFOpenError.\nCannot open file x.jpg." },
        { std::make_exception_ptr(std::runtime_error("no font")), "Exception Exception.\nno font." },
    };
    for (const auto& [failure, text] : cases)
        EXPECT_EQ(forms::TApplication::StartupFailureText(failure), text);
}

// Standard error is UTF-8 text like the rest of the terminal: a Chinese title is not written in
// its code-page bytes there.
TEST(StartupFailure, StandardErrorNamesTheProgramInUtf8)
{
    desktop::HeadlessBackend backend;
    desktop::Desktop desktop(backend);
    forms::TApplication app(desktop, "/usr/games/\xE9\x9B\xAA\xE8\x8A\xB1", gfx::Bitmap()); // 雪花
    desktop::InputEvent enter;
    enter.kind = desktop::InputEvent::Kind::KeyDown;
    enter.key = desktop::Key::Return;
    backend.InjectAt(100, enter);
    testing::internal::CaptureStderr();
    app.ShowStartupFailure(std::make_exception_ptr(forms::EOutOfResources("Not enough timers available")));
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("\xE9\x9B\xAA\xE8\x8A\xB1: Exception EOutOfResources.", 0), 0u);
}

TEST(StartupFailure, ShowsItsBoxUntilTheUserClosesIt)
{
    desktop::HeadlessBackend backend;
    desktop::Desktop desktop(backend);
    forms::TApplication app(desktop, "/usr/games/snowfall", gfx::Bitmap());
    desktop::InputEvent enter;
    enter.kind = desktop::InputEvent::Kind::KeyDown;
    enter.key = desktop::Key::Return;
    backend.InjectAt(500, enter);
    app.ShowStartupFailure(std::make_exception_ptr(forms::EOutOfResources("Not enough timers available")));
    EXPECT_EQ(backend.NowMs(), 500);
    EXPECT_GT(backend.PresentCount(), 0); // the box was on screen until then
    EXPECT_FALSE(backend.Shown());
}

// The native window is made by CreateForm, so a window system that refuses it fails the start-up
// there, and the failure box is still tried: it may get a window where the game's failed, and
// when it cannot, the program still ends rather than hangs.
TEST(StartupFailure, AWindowThatCannotBeMadeFailsCreateForm)
{
    for (bool boxWindowFailsToo : { false, true }) {
        SCOPED_TRACE(boxWindowFailsToo ? "no window at all" : "only the game window fails");
        desktop::HeadlessBackend backend;
        desktop::Desktop desktop(backend);
        forms::TApplication app(desktop, "/usr/games/snowfall", gfx::Bitmap());
        backend.SetWindowCreationFails(true);
        forms::TForm* form = nullptr;
        std::exception_ptr failure;
        try {
            app.CreateForm(form);
        } catch (...) {
            failure = std::current_exception();
        }
        ASSERT_TRUE(failure);
        EXPECT_NE(forms::TApplication::StartupFailureText(failure).find("refused"), std::string::npos);

        backend.SetWindowCreationFails(boxWindowFailsToo);
        desktop::InputEvent enter;
        enter.kind = desktop::InputEvent::Kind::KeyDown;
        enter.key = desktop::Key::Return;
        backend.InjectAt(500, enter);
        app.ShowStartupFailure(failure);
        EXPECT_EQ(backend.NowMs(), boxWindowFailsToo ? 0 : 500);
        EXPECT_EQ(backend.PresentCount() > 0, !boxWindowFailsToo);
        EXPECT_FALSE(backend.Shown());
    }
}

}
