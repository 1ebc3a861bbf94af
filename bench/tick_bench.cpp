// What the game's timer ticks cost, measured on the headless backend through the real message
// loop: the snowfall tick with the paint and present it causes, a repaint of the whole window for
// comparison, and the picture tick for player pictures from thumbnail to camera size.
#include "bare_snowfall.h"
#include "headless_game.h"
#include "picture_folders.h"

#include "game/embedded_pictures.h"
#include "game/texts.h"
#include "gfx/jpeg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

// The snowfall timer's interval: advancing the virtual clock by this much makes exactly one tick.
constexpr std::int64_t TickMs = 125;

PictureFolders g_pictures;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The game shown and painted once, with the picture timer stopped so that only the work being
// timed happens in the loop.
void StartWithoutPictureTimer(HeadlessGame& game)
{
    game.Form().Timer2->SetEnabled(false);
    game.Start();
}

// The game seeds its random numbers from the clock: for runs that compare (two builds, or a short
// and a long count of instructions), the flakes start again from places and steps of a fixed seed.
void ScatterFlakesFromFixedSeed(HeadlessGame& game)
{
    Unit15::TForm8& form = game.Form();
    forms::RandomGenerator& random = form.Application().Random();
    random.Seed(20261215);
    for (forms::TShape* flake : Unit15::Game.Flakes) {
        flake->SetTop(random.Next(form.Height()));
        flake->SetLeft(random.Next(form.Width()));
    }
    game.RunFor(0);
}

// The texts a hit shows, drawn once before the timing as a game that has run a while has drawn
// them: the first drawing of their Chinese characters asks fontconfig for a fallback face, which
// costs a few million instructions once per font, whereas the first hit of a run comes at any tick.
void DrawHitTextsOnce(HeadlessGame& game)
{
    Unit15::TForm8& form = game.Form();
    const forms::AnsiString keyBox = form.Edit1->Text();
    const forms::AnsiString message = form.MaskEdit1->Text();
    form.Edit1->SetText(Unit15::KeyBoxHitText);
    form.MaskEdit1->SetText(Unit15::HitMessageStart + "0123456789" + Unit15::HitMessageEnd);
    game.RunFor(0);
    form.Edit1->SetText(keyBox);
    form.MaskEdit1->SetText(message);
    game.RunFor(0);
}

// The timed loops are functions of their own, kept out of line, so that a profiler can collect
// them without the game's set-up (whose first paint decodes the background), for example:
//   valgrind --tool=callgrind --toggle-collect='*TimeSnowfallTicks*' tick_bench --benchmark_filter=SnowfallTick
// One snowfall tick, out of line and called from the loop, so that a profiler counts the ticks by
// its calls (the game's own handler is reached through jumps a profiler does not count as calls).
[[gnu::noinline]] void OneSnowfallTick(HeadlessGame& game)
{
    game.RunFor(TickMs);
}

[[gnu::noinline]] void TimeSnowfallTicks(benchmark::State& state, HeadlessGame& game)
{
    for (auto _ : state)
        OneSnowfallTick(game);
}

// One iteration is one snowfall tick: the flakes move, the window repaints what changed and
// presents it into the in-memory screen.
void BM_SnowfallTick(benchmark::State& state)
{
    try {
        HeadlessGame game;
        StartWithoutPictureTimer(game);
        ScatterFlakesFromFixedSeed(game);
        DrawHitTextsOnce(game);
        std::int64_t pixelsBefore = game.Backend().PresentedPixels();
        TimeSnowfallTicks(state, game);
        // How much of the window each tick repaints tells a slow paint from a large one.
        state.counters["px_per_tick"] = benchmark::Counter(
            static_cast<double>(game.Backend().PresentedPixels() - pixelsBefore), benchmark::Counter::kAvgIterations);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SnowfallTick)->Unit(benchmark::kMicrosecond);

// The background a bare snowfall falls on: the game's picture at its natural size in a window of
// the headless work area's size, black beyond it.
std::vector<std::uint32_t> BareBackground(int width, int height)
{
    gfx::JpegImage picture = gfx::DecodeJpeg(embedded::background_jpg());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < std::min(height, picture.pixels.Height()); ++y) {
        const gfx::Color* row = picture.pixels.Row(y);
        std::copy(row, row + std::min(width, picture.pixels.Width()), pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return pixels;
}

[[gnu::noinline]] void TimeBareTicks(benchmark::State& state, BareSnowfall& snowfall)
{
    for (auto _ : state) {
        snowfall.Tick();
        benchmark::DoNotOptimize(snowfall.Presented().data());
    }
}

// One iteration is the reference for the snowfall tick: the same discs moved the same way, the
// background put back and the discs drawn with plain loops, no window system in between.
void BM_BareTick(benchmark::State& state)
{
    constexpr int width = 1024;
    constexpr int height = 738;
    BareSnowfall snowfall(BareBackground(width, height), width, height, 1);
    TimeBareTicks(state, snowfall);
}
BENCHMARK(BM_BareTick)->Unit(benchmark::kMicrosecond);

// One iteration is a repaint and present of the whole window. Between repaints a snowfall tick
// runs, outside the timed part, so that the flakes are where a running game has them and so that
// the ratio of the two costs comes from the same warm state.
void BM_FullRepaint(benchmark::State& state)
{
    try {
        HeadlessGame game;
        StartWithoutPictureTimer(game);
        double tickSeconds = 0;
        double repaintSeconds = 0;
        std::int64_t repaintPixels = 0;
        for (auto _ : state) {
            Clock::time_point tickStart = Clock::now();
            game.RunFor(TickMs);
            Clock::time_point repaintStart = Clock::now();
            std::int64_t pixelsBefore = game.Backend().PresentedPixels();
            game.Form().Invalidate();
            game.RunFor(0);
            Clock::time_point repaintEnd = Clock::now();
            repaintPixels += game.Backend().PresentedPixels() - pixelsBefore;
            tickSeconds += Seconds(repaintStart - tickStart);
            repaintSeconds += Seconds(repaintEnd - repaintStart);
            state.SetIterationTime(Seconds(repaintEnd - repaintStart));
        }
        double iterations = static_cast<double>(state.iterations());
        if (iterations > 0 && tickSeconds > 0) {
            state.counters["tick_us"] = tickSeconds * 1e6 / iterations;
            state.counters["full_per_tick"] = repaintSeconds / tickSeconds;
            state.counters["px_per_repaint"] = static_cast<double>(repaintPixels) / iterations;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_FullRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void TimePictureTicks(benchmark::State& state, HeadlessGame& game)
{
    forms::TPicture& picture = game.Form().Image2->Picture();
    for (auto _ : state) {
        picture.LoadFromFile("1.jpg");
        game.RunFor(0);
    }
}

// One iteration is the game's picture tick for a player picture of the given size: the file is
// loaded into the player picture exactly as the game does it, and the loop paints what was
// invalidated. The file is left alone, so after the first tick a tick opens the file, finds its
// identity and times unchanged and goes no further: nothing is read, decoded, invalidated or
// painted (for the first 200 ms after the file was written it is read and hashed each time, as
// a file changed a moment ago is). bench/picture_load measures the first load of a picture.
void BM_PictureTick(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    try {
        std::filesystem::current_path(g_pictures.FolderFor(width, height));
        HeadlessGame game;
        StartWithoutPictureTimer(game);
        Clock::time_point start = Clock::now();
        TimePictureTicks(state, game);
        double elapsedUs = Seconds(Clock::now() - start) * 1e6;
        double megapixels = static_cast<double>(width) * height / 1e6;
        double iterations = static_cast<double>(state.iterations());
        state.counters["MP"] = megapixels;
        state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size("1.jpg")) / 1024.0;
        if (iterations > 0)
            state.counters["us_per_MP"] = elapsedUs / iterations / megapixels;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_PictureTick)
    ->ArgNames({ "w", "h" })
    ->Args({ 100, 75 })
    ->Args({ 640, 480 })
    ->Args({ 1920, 1080 })
    ->Args({ 4000, 3000 })
    ->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
