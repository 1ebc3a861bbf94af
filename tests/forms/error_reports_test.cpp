// How failures that escape handlers reach the user: held back while a box is open and for a quiet
// spell after it, each distinct one shown in the end, and never lost when no box can show them.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "forms/error_box.h"
#include "forms/exception.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using forms::TApplication;

struct BoxSeen {
    std::string text;
    std::int64_t openedAt;
    std::int64_t closedAt;
};

// An application with no forms on the headless backend: a test makes handlers fail on timers,
// and a user answers every box with Enter `answerAfterMs` after it opens.
template<typename Backend = desktop::HeadlessBackend>
class Reporting {
public:
    explicit Reporting(std::int64_t answerAfterMs = 50)
    {
        backend.SetTimeLimit(10 * 60 * 1000);
        desktop.SetTimer(5, [this, answerAfterMs] {
            const forms::ErrorBox* box = app.OpenErrorBox();
            if (box && app.ErrorBoxesShown() != static_cast<int>(boxes.size())) {
                // The box closes when the loop takes the key, at the very time it arrives.
                std::int64_t answerAt = backend.NowMs() + answerAfterMs;
                boxes.push_back({ box->Text(), backend.NowMs(), answerAt });
                desktop::InputEvent enter;
                enter.kind = desktop::InputEvent::Kind::KeyDown;
                enter.key = desktop::Key::Return;
                backend.InjectAt(answerAt, enter);
            }
        });
    }

    // A handler on a timer that fails every `intervalMs` with the next of `messages`, as long as
    // there are any.
    void FailInTurn(int intervalMs, std::vector<std::string> messages, bool cycle = false)
    {
        // The window system calls a copy of the handler, so the count lives outside it.
        auto next = std::make_shared<std::size_t>(0);
        desktop.SetTimer(intervalMs, [messages, cycle, next] {
            if (*next == messages.size()) {
                if (!cycle)
                    return;
                *next = 0;
            }
            throw forms::Exception(messages[(*next)++]);
        });
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const BoxSeen& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    Backend backend;
    desktop::Desktop desktop { backend };
    TApplication app { desktop, "/usr/games/snowfall", gfx::Bitmap() };
    std::vector<BoxSeen> boxes;
};

TEST(ErrorReports, AlternatingFailuresAreEachShownButNeverInsideTheQuietSpell)
{
    // The same file switching between missing and broken on every picture tick.
    Reporting<> r;
    r.FailInTurn(100, { "Cannot open file 1.jpg", "JPEG error #52" }, true);
    ASSERT_TRUE(r.desktop.RunUntilTime(30'000));

    ASSERT_GE(r.boxes.size(), 4u);
    EXPECT_LE(r.boxes.size(), static_cast<std::size_t>(30'000 / TApplication::kQuietAfterBoxMs + 1));
    for (std::size_t i = 1; i < r.boxes.size(); ++i) {
        EXPECT_NE(r.boxes[i].text, r.boxes[i - 1].text) << i; // both failures get their turn
        EXPECT_GE(r.boxes[i].openedAt - r.boxes[i - 1].closedAt, TApplication::kQuietAfterBoxMs) << i;
    }
}

TEST(ErrorReports, DistinctReportsWaitForTheBoxAndAFewOfThemAreShownOldestFirst)
{
    Reporting<> r(1000);
    // While the first box is open: repeats of what is on screen, three new texts, and one too many.
    r.FailInTurn(10, { "First", "Second", "First", "Third", "Second", "Fourth", "Fifth" });
    ASSERT_TRUE(r.desktop.RunUntilTime(500));
    EXPECT_EQ(r.Texts(), std::vector<std::string> { "First." });
    EXPECT_EQ(r.app.WaitingReports(), (std::deque<std::string> { "Second.", "Third.", "Fourth." }));

    ASSERT_TRUE(r.desktop.RunUntilTime(60'000));
    EXPECT_EQ(r.Texts(), (std::vector<std::string> { "First.", "Second.", "Third.", "Fourth." }));
    EXPECT_TRUE(r.app.WaitingReports().empty());
}

TEST(ErrorReports, ARepeatOfTheReportJustClosedIsNotShownAgainWithinTheSpell)
{
    Reporting<> r;
    r.FailInTurn(10, { "Cannot open file 1.jpg" }, true);
    ASSERT_TRUE(r.desktop.RunUntilTime(4000));
    EXPECT_EQ(r.boxes.size(), 1u);
    EXPECT_TRUE(r.app.WaitingReports().empty());
}

TEST(ErrorReports, AnAllocationFailureReadsOutOfMemory)
{
    Reporting<> r;
    r.desktop.Post([] { throw std::bad_alloc(); });
    ASSERT_TRUE(r.desktop.RunUntilTime(200));
    EXPECT_EQ(r.Texts(), std::vector<std::string> { "Out of memory." });
}

// A machine on which the native window cannot be shown.
class NoWindowBackend : public desktop::HeadlessBackend {
public:
    void ShowWindow(gfx::Rect, const std::string&) override { throw std::runtime_error("the window cannot be shown"); }
};

TEST(ErrorReports, AReportThatNoBoxCanShowGoesToStandardErrorAndTheProgramGoesOn)
{
    Reporting<NoWindowBackend> r;
    r.FailInTurn(100, { "Cannot open file 1.jpg", "JPEG error #52" });
    int ticks = 0;
    r.desktop.SetTimer(50, [&ticks] { ++ticks; });
    testing::internal::CaptureStderr();
    bool running = r.desktop.RunUntilTime(10'000);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(running);

    EXPECT_NE(err.find("snowfall: Cannot open file 1.jpg. (no box could show it: the window cannot be shown)"), std::string::npos) << err;
    EXPECT_NE(err.find("JPEG error #52."), std::string::npos) << err; // held back, then written too
    EXPECT_GE(ticks, 190);
    EXPECT_EQ(r.app.OpenErrorBox(), nullptr);
    EXPECT_FALSE(r.backend.Shown());
}

// Where fontconfig finds no font, a box shows its frame, its sign and its button, but no text:
// the report goes to standard error as well, so it is never lost.
TEST(ErrorReports, AReportWhoseBoxCannotDrawItsTextAlsoGoesToStandardError)
{
    char configDir[] = "/tmp/error_reports_test_XXXXXX";
    ASSERT_NE(::mkdtemp(configDir), nullptr);
    const std::string config = std::string(configDir) + "/fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << configDir << "</cachedir></fontconfig>\n";
    const std::string result = InChild({ { "FONTCONFIG_FILE", config } }, [] {
        testing::internal::CaptureStderr();
        Reporting<> r;
        r.FailInTurn(100, { "Cannot open file 1.jpg" });
        const bool running = r.desktop.RunUntilTime(1000);
        return std::to_string(running) + " " + std::to_string(r.boxes.size()) + " " + testing::internal::GetCapturedStderr();
    });
    std::filesystem::remove_all(configDir);
    EXPECT_EQ(result.substr(0, 4), "1 1 ") << result;
    EXPECT_NE(result.find("snowfall: Cannot open file 1.jpg. (the error box cannot draw this text"), std::string::npos) << result;
}

}
