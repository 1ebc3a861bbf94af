// The program's start: the application object, the game window, the message loop, the exit code.
#include "desktop/desktop.h"
#include "desktop/sdl_backend.h"
#include "desktop/standard_streams.h"
#include "forms/application.h"
#include "game/application_icon.h"
#include "game/unit15.h"

#include <cstdio>
#include <exception>

int main(int, char** argv)
{
    desktop::KeepStandardStreamsOpen();
    std::unique_ptr<desktop::SdlBackend> backend;
    try {
        backend = std::make_unique<desktop::SdlBackend>();
    } catch (const std::exception& e) {
        // Without a display there is nowhere to show a box: standard error is all there is.
        std::fprintf(stderr, "%s: cannot start: %s\n", forms::ApplicationTitle(argv[0]).c_str(), e.what());
        return 1;
    }
    desktop::Desktop desktop(*backend);
    forms::TApplication Application(desktop, argv[0], Unit15::ApplicationIcon());
    try {
        Application.Initialize();
        Application.CreateForm(Unit15::Form8);
    } catch (...) {
        Application.ShowStartupFailure(std::current_exception());
        return 1;
    }
    Application.Run();
    return 0;
}
