#pragma once

#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "forms/error_box.h"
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
        // A script that leaves a box unanswered fails instead of running on.
        backend.SetTimeLimit(10 * 60 * 1000);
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

    // Answers every error box as a user would, by pressing Enter after `delayMs`, and records
    // the boxes' texts.
    void AnswerErrorBoxes(std::int64_t delayMs = 20)
    {
        desktop.SetTimer(5, [this, delayMs] {
            const forms::ErrorBox* box = app->OpenErrorBox();
            if (!box || app->ErrorBoxesShown() == m_answered)
                return;
            m_answered = app->ErrorBoxesShown();
            boxes.push_back(box->Text());
            backend.InjectAt(backend.NowMs() + delayMs, KeyEvent(desktop::Key::Return));
        });
    }

    static desktop::InputEvent KeyEvent(std::uint16_t key)
    {
        desktop::InputEvent e;
        e.kind = desktop::InputEvent::Kind::KeyDown;
        e.key = key;
        return e;
    }

    desktop::HeadlessBackend backend;
    desktop::Desktop desktop;
    std::unique_ptr<forms::TApplication> app;
    Unit15::TForm8* form { nullptr };
    std::deque<int> script;
    std::vector<int> asked;
    std::vector<std::string> boxes;

private:
    int m_answered { 0 };
};
