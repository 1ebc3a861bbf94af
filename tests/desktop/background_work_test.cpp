// Work beside the loop: its results come back as messages, in order, at a point of the virtual
// clock the test decides.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using desktop::Desktop;
using desktop::HeadlessBackend;

// Ticks and results share one log, each stamped with the virtual time, so its order shows what ran
// first.
struct BackgroundFixture : ::testing::Test {
    HeadlessBackend backend { { 0, 0, 200, 100 } };
    Desktop desktop { backend };
    std::vector<std::string> log;

    BackgroundFixture()
    {
        // The first tick is due at 100, so a result stamped 0 came before the clock moved.
        desktop.SetTimer(100, [this] { log.push_back("tick " + std::to_string(backend.NowMs())); });
    }

    // Work that takes real time, so that a loop that did not wait for it would run ahead.
    void RunSlowly(const std::string& name)
    {
        // The outer function only sleeps; the one it returns touches `log`, which keeps the vector
        // on the loop.
        desktop.RunInBackground([this, name]() -> std::function<void()> {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return [this, name] { log.push_back(name + " at " + std::to_string(backend.NowMs())); };
        });
    }
};

TEST_F(BackgroundFixture, ResultsArriveInOrderBeforeTheClockMoves)
{
    RunSlowly("first");
    RunSlowly("second");
    // 150 lies between two ticks, so exactly one is expected.
    ASSERT_TRUE(desktop.RunUntilTime(150));
    EXPECT_EQ(log, (std::vector<std::string> { "first at 0", "second at 0", "tick 100" }));
}

TEST_F(BackgroundFixture, HeldResultsWaitUntilReleased)
{
    backend.HoldBackgroundResults(true);
    RunSlowly("decoded");
    // With results held, the clock passes both ticks without waiting for the work.
    ASSERT_TRUE(desktop.RunUntilTime(250));
    EXPECT_EQ(log, (std::vector<std::string> { "tick 100", "tick 200" }));
    backend.HoldBackgroundResults(false);
    // The same end time again: the clock has nowhere to go, so the released result is stamped 250.
    ASSERT_TRUE(desktop.RunUntilTime(250));
    EXPECT_EQ(log.back(), "decoded at 250");
}

}

namespace {

TEST_F(BackgroundFixture, APieceThatThrowsFailsItsMessageOnTheLoopAndTheWorkGoesOn)
{
    std::vector<std::string> failures;
    desktop.SetFailureHandler([&failures](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            failures.push_back(e.what());
        }
    });
    // Throws in the work itself, before there is a result function to hand back.
    desktop.RunInBackground([]() -> std::function<void()> { throw std::bad_alloc(); });
    RunSlowly("next");
    ASSERT_TRUE(desktop.RunUntilTime(150));
    // The text of bad_alloc differs between standard libraries, so it is taken from a fresh one.
    EXPECT_EQ(failures, std::vector<std::string> { std::bad_alloc().what() });
    EXPECT_EQ(log, (std::vector<std::string> { "next at 0", "tick 100" }));
}

}
