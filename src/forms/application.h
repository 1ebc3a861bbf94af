#pragma once

#include "desktop/timer_list.h"
#include "forms/component.h"
#include "forms/random_generator.h"
#include "gfx/bitmap.h"
#include "gfx/font.h"

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace desktop {
class Desktop;
}

namespace forms {

class TForm;
class ErrorBox;

// The application object: the forms, the title, the message loop and the error box.
class TApplication : public TComponent {
public:
    // `executablePath` gives the title; `icon` (ARGB) is shown with the window.
    TApplication(desktop::Desktop& desktop, const std::string& executablePath, const gfx::Bitmap& icon);
    ~TApplication() override;

    desktop::Desktop& GetDesktop() const { return m_desktop; }
    const std::string& Title() const { return m_title; }
    TForm* MainForm() const { return m_mainForm; }
    RandomGenerator& Random() { return m_random; }
    gfx::FontLibrary& Fonts() { return m_fonts; }

    // No initialisation hook is registered, so there is nothing to do.
    void Initialize() { }
    // Creates a form; the first one created becomes the main form.
    template<typename T>
    void CreateForm(T*& reference)
    {
        reference = Create<T>();
        if (!m_mainForm)
            SetMainForm(reference);
    }
    // Shows the main form; throws what showing it throws (a window whose pixels cannot be had),
    // so that the caller can fail the start-up with it.
    void ShowMainForm();
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();

    // Reports a failure that escaped a handler in the error box; the program goes on. Never
    // throws: a failure that cannot be shown in a box goes to standard error.
    void HandleException(std::exception_ptr failure) noexcept;
    // Shows the error box for a message (the full stop is added here). A report that comes while
    // a box is open, or in the quiet spell after one was closed, waits and is shown once the spell
    // is over; at most kMaxWaitingReports distinct texts wait, and one that is already on screen
    // or was just closed is not repeated.
    void ShowException(const std::string& message) noexcept;

    // A failure before the message loop runs: a box captioned "Application Error" names the
    // failure's class and gives its message (also on standard error). The caller then ends the
    // program with exit code 1.
    void ShowStartupFailure(std::exception_ptr failure);
    static std::string StartupFailureText(std::exception_ptr failure);

    // The open error box, if any, how many have been shown, and the reports waiting.
    const ErrorBox* OpenErrorBox() const { return m_openBox; }
    int ErrorBoxesShown() const { return m_boxesShown; }
    const std::deque<std::string>& WaitingReports() const { return m_waiting; }

    // After a box is closed no other opens for this long, so that the user can always close a
    // box and leave the program with the next key.
    static constexpr std::int64_t kQuietAfterBoxMs = 5000;
    static constexpr std::size_t kMaxWaitingReports = 3;

private:
    void SetMainForm(TForm* form);
    // Shows a report in a box now, or on standard error when no box can show it; a quiet spell
    // follows.
    void ShowNow(const std::string& text);
    // Shows a box and runs its loop until the user closes it.
    void RunErrorBox(const std::string& caption, const std::string& text);
    void HoldBack(const std::string& text);
    void ScheduleWaitingReport();
    void ShowWaitingReport();

    desktop::Desktop& m_desktop;
    std::string m_title;
    std::string m_titleUtf8; // for the window system and standard error
    TForm* m_mainForm { nullptr };
    RandomGenerator m_random;
    gfx::FontLibrary m_fonts;
    const ErrorBox* m_openBox { nullptr };
    int m_boxesShown { 0 };
    std::string m_lastClosed;
    std::int64_t m_quietUntil { 0 };
    std::deque<std::string> m_waiting;
    desktop::TimerId m_waitingTimer { 0 };
};

// The application title for an executable's path (UTF-8, as the file system gives it): its file
// name without directory in the code page, cut at the first ".", with every character after the
// first in lower case.
std::string ApplicationTitle(const std::string& executablePath);
// The error box's text for a failure message: a "." is added unless the message is empty or its
// last character is at or below "." in byte order.
std::string WithFullStop(const std::string& message);
// The message a failure carries, as code-page text; an allocation failure says "Out of memory".
std::string FailureMessage(std::exception_ptr failure);
// The class name of a failure, for the start-up failure box.
std::string FailureClassName(std::exception_ptr failure);

// The application and window system that own a component.
TApplication& ApplicationOf(TComponent* component);
desktop::Desktop& DesktopOf(TComponent* component);

}
