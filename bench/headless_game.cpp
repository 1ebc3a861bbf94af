#include "headless_game.h"

#include <exception>
#include <limits>
#include <stdexcept>

HeadlessGame::HeadlessGame(gfx::Rect workArea)
    : m_backend(workArea)
    , m_desktop(m_backend)
{
    Unit15::Game = {};
    // A benchmark moves the virtual clock on by a tick per iteration and may run for many
    // thousands of them; failures end the run by throwing, so no time limit is needed to stop it.
    m_backend.SetTimeLimit(std::numeric_limits<std::int64_t>::max());
    m_app = std::make_unique<forms::TApplication>(m_desktop, "/usr/games/snowfall", gfx::Bitmap());
    m_desktop.SetFailureHandler([](std::exception_ptr failure) { std::rethrow_exception(failure); });
    m_app->CreateForm(Unit15::Form8);
    m_form = Unit15::Form8;
}

HeadlessGame::~HeadlessGame()
{
    m_app.reset();
    Unit15::Game = {};
    Unit15::Form8 = nullptr;
}

void HeadlessGame::Start()
{
    m_form->Show();
    RunFor(0);
    if (m_backend.PresentCount() == 0)
        throw std::runtime_error("the game window was not painted when it was shown");
}

void HeadlessGame::RunFor(std::int64_t ms)
{
    if (!m_desktop.RunUntilTime(m_backend.NowMs() + ms))
        throw std::runtime_error("the game ended during a benchmark");
}
