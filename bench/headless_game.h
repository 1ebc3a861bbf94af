#pragma once

#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "game/unit15.h"

#include <cstdint>
#include <memory>

// The real game window on the headless backend, driven through the real message loop with real
// random numbers, for timing. The game keeps its state in globals, so only one may exist at a time.
//
// A failure inside the loop is thrown out of the run instead of opening the game's error box: a
// box waits for a user forever, and a benchmark that failed has measured nothing worth keeping.
class HeadlessGame {
public:
    explicit HeadlessGame(gfx::Rect workArea = { 0, 0, 1024, 738 });
    ~HeadlessGame();

    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Shows the window, as the start of the program does, and paints it for the first time.
    void Start();
    // Handles every message due within `ms` of virtual time, painting and presenting included.
    void RunFor(std::int64_t ms);

    Unit15::TForm8& Form() const { return *m_form; }
    desktop::HeadlessBackend& Backend() { return m_backend; }

private:
    desktop::HeadlessBackend m_backend;
    desktop::Desktop m_desktop;
    std::unique_ptr<forms::TApplication> m_app;
    Unit15::TForm8* m_form { nullptr };
};
