// The program's start: the application object, the game window, the message loop, the exit code.
#include "desktop/desktop.h"
#include "forms/application.h"
#include "game/application_icon.h"
#include "game/unit15.h"
#include "gfx/codepage.h"
#include "platform/sdl_backend.h"
#include "process/command_line.h"
#include "process/executable_path.h"
#include "process/picture_folder_hint.h"
#include "process/standard_streams.h"

#include <cstdio>
#include <exception>
#include <optional>

int main(int argc, char** argv)
{
    KeepStandardStreamsOpen();
    // Answered before anything else, so that they work without a display.
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    const std::string executablePath = ExecutablePath(argv[0]);
    const std::string title = gfx::Cp950ToUtf8(forms::ApplicationTitle(executablePath));
    std::unique_ptr<desktop::SdlBackend> backend;
    try {
        backend = std::make_unique<desktop::SdlBackend>();
    } catch (const std::exception& e) {
        // Without a display there is nowhere to show a box: standard error is all there is.
        std::fprintf(stderr, "%s: cannot start: %s\n", title.c_str(), e.what());
        return 1;
    }
    if (const std::optional<std::string> hint = PictureFolderHint(title, executablePath))
        std::fprintf(stderr, "%s\n", hint->c_str());
    desktop::Desktop desktop(*backend);
    forms::TApplication Application(desktop, executablePath, Unit15::ApplicationIcon());
    try {
        Application.Initialize();
        Application.CreateForm(Unit15::Form8);
        Application.ShowMainForm();
    } catch (...) {
        Application.ShowStartupFailure(std::current_exception());
        return 1;
    }
    Application.Run();
    return 0;
}
