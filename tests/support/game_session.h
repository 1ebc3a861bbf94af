#pragma once

#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "game/unit15.h"
#include "support/gfx_printers.h"

#include <deque>
#include <memory>
#include <vector>

// The real game window on the headless backend, driven through the real message loop. The
// random generator answers from a script (0 once the script runs out) and records every n it is
// asked for.
class GameSession {
public:
    explicit GameSession(gfx::Rect workArea = { 0, 0, 1024, 738 })
        : backend(workArea)
        , desktop(backend)
    {
        Unit15::Game = {};
        app = std::make_unique<forms::TApplication>(desktop, "/usr/games/snowfall", gfx::Bitmap());
        app->Random().SetScript([this](int n) {
            asked.push_back(n);
            if (script.empty())
                return 0;
            int value = script.front();
            script.pop_front();
            return value;
        });
        app->CreateForm(Unit15::Form8);
        form = Unit15::Form8;
    }

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    ~GameSession()
    {
        app.reset();
        Unit15::Game = {};
        Unit15::Form8 = nullptr;
    }

    // The start of Run: the window is shown, the show handler runs first.
    void Show() { form->Show(); }
    // Runs the real loop for `ms` of virtual time; false once the program has ended.
    bool RunFor(std::int64_t ms) { return desktop.RunUntilTime(backend.NowMs() + ms); }
    bool Ended() const { return desktop.QuitTaken(); }

    // Puts every flake where no hit or wrap can happen, so a test can place the ones it needs.
    void ParkFlakes()
    {
        for (forms::TShape* flake : Unit15::Game.Flakes)
            flake->SetBounds(5, 300, 10, 10);
    }

    desktop::HeadlessBackend backend;
    desktop::Desktop desktop;
    std::unique_ptr<forms::TApplication> app;
    Unit15::TForm8* form { nullptr };
    std::deque<int> script;
    std::vector<int> asked;
};
