// The message loop's order and its timers, on the virtual clock.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "desktop/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using desktop::Desktop;
using desktop::HeadlessBackend;

// Writes one word into the test's log for each handler called, so the order of the words is the
// order in which the loop handed things out. The log is held by reference and must outlive the
// window.
class LoggingWindow : public desktop::Window {
public:
    LoggingWindow(Desktop& desktop, std::vector<std::string>& log)
        : desktop::Window(desktop)
        , m_log(log)
    {
    }
    void OnMouseDown(desktop::MouseButton, gfx::Point, unsigned, int) override { m_log.push_back("input"); }
    void OnKeyDown(const desktop::InputEvent&) override { m_log.push_back("key"); }

protected:
    void OnPaint(gfx::Canvas&) override { m_log.push_back("paint"); }

private:
    std::vector<std::string>& m_log;
};

// The members are built in this order and destroyed in reverse: the desktop needs the backend, and
// the window needs both the desktop and the log.
struct LoopFixture : ::testing::Test {
    HeadlessBackend backend { { 0, 0, 200, 100 } };
    Desktop desktop { backend };
    std::vector<std::string> log;
    LoggingWindow window { desktop, log };

    // Shows the window and lets its first paint run, then clears the log, so that a test finds
    // there only what it caused itself.
    LoopFixture()
    {
        desktop.SetPrimaryWindow(&window);
        window.SetBounds({ 0, 0, 200, 100 });
        window.SetVisible(true);
        window.SetFocus();
        desktop.RunUntilTime(0); // the first paint
        log.clear();
    }
};

TEST_F(LoopFixture, HandsOutPostedThenInputThenPaintThenTimer)
{
    // The four are made ready in the reverse of the expected order, so a loop that simply went by
    // age would fail.
    desktop.SetTimer(10, [&] { log.push_back("timer"); });
    backend.Advance(10); // the timer is due before anything else is queued
    window.Invalidate({ 0, 0, 5, 5 });
    backend.Press({ 1, 1 });
    desktop.Post([&] { log.push_back("posted"); });
    // The deadline is the present time: the loop hands out what is ready without waiting for a
    // later tick.
    desktop.RunUntilTime(backend.NowMs());
    EXPECT_EQ(log, (std::vector<std::string> { "posted", "input", "paint", "timer" }));
}

TEST_F(LoopFixture, PaintComesBeforeATimerThatIsAlreadyDue)
{
    desktop.SetTimer(10, [&] {
        log.push_back("timer");
        window.Invalidate({ 0, 0, 5, 5 });
    });
    // Ticks fall at 10 and 20. The paint that the first one asks for must come before the second
    // tick, so the log alternates.
    desktop.RunUntilTime(25);
    EXPECT_EQ(log, (std::vector<std::string> { "timer", "paint", "timer", "paint" }));
}

TEST_F(LoopFixture, TicksThatFallDueDuringASlowHandlerMergeIntoOne)
{
    std::vector<std::int64_t> ticks;
    // The first tick comes at 125 and blocks until 625, while the times 250, 375, 500 and 625 go
    // by. They give a single tick at 625; the next is at 750, and 875 lies past the end of the
    // run.
    desktop.SetTimer(125, [&] {
        ticks.push_back(backend.NowMs());
        if (ticks.size() == 1)
            backend.Advance(500); // a handler that blocks for 500 ms
    });
    desktop.RunUntilTime(760);
    // One merged tick right after the slow one, then the timer keeps its own rhythm.
    EXPECT_EQ(ticks, (std::vector<std::int64_t> { 125, 625, 750 }));
}

TEST_F(LoopFixture, NoTickAfterTheQuitRequest)
{
    int ticks = 0;
    desktop.SetTimer(10, [&] {
        ++ticks;
        desktop.PostQuit();
    });
    EXPECT_FALSE(desktop.RunUntilTime(1000));
    EXPECT_EQ(ticks, 1);
    // The quit request is not used up by the call that first meets it: a later run also returns
    // false and delivers no tick, though the clock has time for many.
    EXPECT_FALSE(desktop.RunUntilTime(2000));
    EXPECT_EQ(ticks, 1);
}

TEST_F(LoopFixture, AFailureInAHandlerIsReportedAndTheLoopGoesOn)
{
    std::vector<std::string> reported;
    // The failure comes as an exception_ptr, so its message can be read only by throwing it again.
    // Something not derived from std::exception would leave this handler uncaught.
    desktop.SetFailureHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reported.push_back(ex.what());
        }
    });
    int ticks = 0;
    desktop.SetTimer(10, [&] {
        if (++ticks == 1)
            throw std::runtime_error("first tick failed");
    });
    desktop.RunUntilTime(30);
    EXPECT_EQ(reported, std::vector<std::string> { "first tick failed" });
    // Ticks at 10, 20 and 30: a handler that throws does not cost the timer its later ticks.
    EXPECT_EQ(ticks, 3);
}

TEST_F(LoopFixture, InputToADisabledWindowIsDropped)
{
    window.SetEnabled(false);
    // Whatever disabling the window sets off is handed out and cleared first, so an entry after
    // this can come only from the press or the key.
    desktop.RunUntilTime(0);
    log.clear();
    backend.Press({ 1, 1 });
    backend.KeyDown(desktop::Key::Return);
    desktop.RunUntilTime(1);
    EXPECT_EQ(log, std::vector<std::string> {});
}

TEST_F(LoopFixture, RunUntilKeepsDeliveringTicksUntilDone)
{
    int ticks = 0;
    desktop.SetTimer(10, [&] { ++ticks; });
    desktop.RunUntil([&] { return ticks == 5; });
    EXPECT_EQ(ticks, 5);
    // Five ticks 10 ms apart: the clock stops at the tick that fulfils the condition and does not
    // run on to the next.
    EXPECT_EQ(backend.NowMs(), 50);
}

// Asking the window system for input costs system calls: the loop asks once per wake, not after
// every message, and still sees input that arrives between wakes.
TEST(Loop, FetchesInputOncePerWake)
{
    // Counts the polls that come back empty. An empty answer ends one round of fetching, so the
    // count is the number of rounds, however many events each of them brought.
    struct CountingBackend : HeadlessBackend {
        using HeadlessBackend::HeadlessBackend;
        std::optional<desktop::InputEvent> PollInput() override
        {
            std::optional<desktop::InputEvent> event = HeadlessBackend::PollInput();
            drains += event ? 0 : 1;
            return event;
        }
        int drains { 0 };
    } backend { { 0, 0, 200, 100 } };
    Desktop desktop { backend };
    std::vector<std::string> log;
    LoggingWindow window { desktop, log };
    desktop.SetPrimaryWindow(&window);
    window.SetBounds({ 0, 0, 200, 100 });
    window.SetVisible(true);
    window.SetFocus();
    desktop.SetTimer(10, [&] { window.Invalidate({ 0, 0, 5, 5 }); });
    desktop::InputEvent key;
    key.kind = desktop::InputEvent::Kind::KeyDown;
    // 55 lies between the ticks at 50 and 60, so the key needs a wake of its own and cannot arrive
    // along with a tick.
    backend.InjectAt(55, key);

    desktop.RunUntilTime(100); // ten wakes, each with a tick and a paint; one more for the key
    EXPECT_EQ(std::count(log.begin(), log.end(), "key"), 1);
    // The eleven wakes leave room for one more round. Asking after every message would go past the
    // limit with the ten ticks and ten paints alone.
    EXPECT_LE(backend.drains, 12);
}

}
