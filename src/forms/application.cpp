#include "forms/application.h"

#include "desktop/desktop.h"
#include "forms/error_box.h"
#include "forms/exception.h"
#include "forms/form.h"
#include "forms/system_colors.h"
#include "gfx/codepage.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

namespace forms {

std::string ApplicationTitle(const std::string& executablePath)
{
    // File names are UTF-8; the title is code-page text like every other text of the program,
    // with "?" for the characters the code page lacks.
    std::string name = gfx::Utf8ToCp950(executablePath.substr(executablePath.find_last_of('/') + 1));
    name = name.substr(0, name.find('.'));
    // Only single-byte characters are lowered: the trail byte of a double-byte character can
    // look like an ASCII capital letter.
    std::size_t i = name.empty() ? 0 : gfx::Cp950CharLength(name, 0);
    while (i < name.size()) {
        const std::size_t length = gfx::Cp950CharLength(name, i);
        if (length == 1 && name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
        i += length;
    }
    return name;
}

std::string WithFullStop(const std::string& message)
{
    std::string_view last = gfx::Cp950LastChar(message);
    if (!last.empty() && static_cast<unsigned char>(last.front()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

std::string FailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return gfx::Utf8ToCp950(e.what());
    } catch (...) {
        return "Unknown failure";
    }
}

std::string FailureClassName(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return e.ClassName();
    } catch (const std::bad_alloc&) {
        return "EOutOfMemory";
    } catch (const std::exception&) {
        return "Exception";
    } catch (...) {
        return "Exception";
    }
}

namespace {

// Writes a report to standard error under the UTF-8 `title`, for when it cannot be shown in a box
// (`whyNotShown` says why) or must also be seen without one. Never throws: this is the last resort.
void ReportOnStandardError(const std::string& title, const std::string& text, std::exception_ptr whyNotShown) noexcept
{
    try {
        std::string reason;
        if (whyNotShown)
            reason = " (no box could show it: " + gfx::Cp950ToUtf8(FailureMessage(whyNotShown)) + ")";
        std::fprintf(stderr, "%s: %s%s\n", title.c_str(), gfx::Cp950ToUtf8(text).c_str(), reason.c_str());
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

// What holds while an error box is open, undone however its loop ends: the box has the focus and
// the mouse (a drag or a pressed button loses it), the main window takes no input, and when the
// main window is not on screen (a failure while it is being shown, or at start-up) the box itself
// is what the native window shows.
class ModalBoxScope {
public:
    ModalBoxScope(desktop::Desktop& desktop, ErrorBox& box, desktop::Window* mainWindow, const ErrorBox*& openBox)
        : m_desktop(desktop)
        , m_box(box)
        , m_openBox(openBox)
        , m_focus(desktop.Focus())
        , m_primary(desktop.PrimaryWindow())
        , m_disabled(mainWindow && mainWindow->Enabled() ? mainWindow : nullptr)
        , m_boxIsPrimary(!m_primary || !m_primary->Visible())
    {
    }

    // Separate from the constructor so that the destructor undoes a showing that failed half-way.
    void Open()
    {
        if (m_disabled)
            m_disabled->SetEnabled(false);
        m_desktop.ReleaseCapture();
        if (m_boxIsPrimary)
            m_desktop.SetPrimaryWindow(&m_box);
        m_box.SetVisible(true);
        m_desktop.SetFocus(&m_box);
        m_openBox = &m_box;
    }

    ~ModalBoxScope()
    {
        m_openBox = nullptr;
        m_box.SetVisible(false);
        if (m_boxIsPrimary) {
            // Making the main window's native window again can fail as it did the first time (a
            // start-up failure being reported); the box's own failure, if any, is already on its
            // way up, and a destructor must not throw a second one.
            try {
                m_desktop.SetPrimaryWindow(m_primary);
            } catch (...) {
            }
        }
        if (m_disabled)
            m_disabled->SetEnabled(true);
        m_desktop.SetFocus(m_focus && m_focus->CanTakeFocus() ? m_focus : nullptr);
    }

    ModalBoxScope(const ModalBoxScope&) = delete;
    ModalBoxScope& operator=(const ModalBoxScope&) = delete;

private:
    desktop::Desktop& m_desktop;
    ErrorBox& m_box;
    const ErrorBox*& m_openBox;
    desktop::Window* m_focus;
    desktop::Window* m_primary;
    desktop::Window* m_disabled;
    bool m_boxIsPrimary;
};

}

TApplication& ApplicationOf(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner()) {
        if (auto* app = dynamic_cast<TApplication*>(c))
            return *app;
    }
    throw std::logic_error("component without an application");
}

desktop::Desktop& DesktopOf(TComponent* component)
{
    return ApplicationOf(component).GetDesktop();
}

TApplication::TApplication(desktop::Desktop& desktop, const std::string& executablePath, const gfx::Bitmap& icon)
    : TComponent(nullptr)
    , m_desktop(desktop)
    , m_title(ApplicationTitle(executablePath))
    , m_titleUtf8(gfx::Cp950ToUtf8(m_title))
{
    m_desktop.SetTitle(m_titleUtf8);
    m_desktop.SetDesktopColor(ColorToRgb(clBackground));
    if (!icon.Empty())
        m_desktop.GetBackend().SetIcon(icon);
    m_desktop.SetFailureHandler([this](std::exception_ptr failure) { HandleException(failure); });
    m_fonts.SetWarningSink([this](const std::string& warning) { std::fprintf(stderr, "%s: %s\n", m_titleUtf8.c_str(), warning.c_str()); });
}

TApplication::~TApplication()
{
    m_desktop.SetFailureHandler(nullptr);
    if (m_waitingTimer)
        m_desktop.KillTimer(m_waitingTimer);
    DestroyComponents();
}

void TApplication::SetMainForm(TForm* form)
{
    m_mainForm = form;
    m_desktop.SetPrimaryWindow(&form->Handle());
}

void TApplication::ShowMainForm()
{
    if (m_mainForm)
        m_mainForm->Show();
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    ShowMainForm();
    m_desktop.Run();
    m_mainForm->SetVisible(false);
}

void TApplication::Terminate()
{
    m_desktop.PostQuit();
}

void TApplication::HandleException(std::exception_ptr failure) noexcept
{
    try {
        ShowException(FailureMessage(failure));
    } catch (...) {
        std::fprintf(stderr, "%s: a failure could not be reported\n", m_titleUtf8.c_str());
    }
}

void TApplication::ShowException(const std::string& message) noexcept
{
    try {
        std::string text = WithFullStop(message);
        if (m_desktop.QuitTaken()) {
            // The loop has ended, so no box could be answered any more.
            ReportOnStandardError(m_titleUtf8, text, nullptr);
            return;
        }
        if (m_openBox || m_desktop.Now() < m_quietUntil) {
            HoldBack(text);
            return;
        }
        ShowNow(text);
    } catch (...) {
        ReportOnStandardError(m_titleUtf8, message, std::current_exception());
    }
}

void TApplication::ShowNow(const std::string& text)
{
    try {
        RunErrorBox(m_title, text);
    } catch (...) {
        ReportOnStandardError(m_titleUtf8, text, std::current_exception());
    }
    m_lastClosed = text;
    m_quietUntil = m_desktop.Now() + kQuietAfterBoxMs;
    ScheduleWaitingReport();
}

void TApplication::HoldBack(const std::string& text)
{
    bool onScreen = m_openBox && m_openBox->Text() == text;
    bool justClosed = !m_openBox && text == m_lastClosed;
    bool waiting = std::find(m_waiting.begin(), m_waiting.end(), text) != m_waiting.end();
    if (onScreen || justClosed || waiting || m_waiting.size() >= kMaxWaitingReports)
        return;
    m_waiting.push_back(text);
    if (!m_openBox)
        ScheduleWaitingReport();
}

void TApplication::ScheduleWaitingReport()
{
    if (m_waitingTimer) {
        m_desktop.KillTimer(m_waitingTimer);
        m_waitingTimer = 0;
    }
    // While a box is open, its closing schedules the next report.
    if (m_waiting.empty() || m_openBox)
        return;
    std::int64_t delay = std::max<std::int64_t>(1, m_quietUntil - m_desktop.Now());
    m_waitingTimer = m_desktop.SetTimer(static_cast<int>(delay), [this] { ShowWaitingReport(); });
}

void TApplication::ShowWaitingReport()
{
    m_desktop.KillTimer(m_waitingTimer);
    m_waitingTimer = 0;
    if (m_waiting.empty() || m_openBox)
        return;
    if (m_desktop.Now() < m_quietUntil) {
        ScheduleWaitingReport();
        return;
    }
    std::string text = std::move(m_waiting.front());
    m_waiting.pop_front();
    ShowNow(text);
}

void TApplication::RunErrorBox(const std::string& caption, const std::string& text)
{
    desktop::Window* mainWindow = m_mainForm ? &m_mainForm->Handle() : nullptr;
    bool mainShown = mainWindow && mainWindow->Visible();
    ErrorBox box(m_desktop, m_fonts, caption, text, mainShown ? mainWindow->Bounds() : m_desktop.WorkArea());
    if (!box.ShowsText())
        std::fprintf(stderr, "%s: %s (the error box cannot draw this text: no usable font has its characters)\n",
            m_titleUtf8.c_str(), gfx::Cp950ToUtf8(text).c_str());
    ModalBoxScope modal(m_desktop, box, mainWindow, m_openBox);
    modal.Open();
    ++m_boxesShown;
    m_desktop.RunUntil([&box] { return box.Closed(); });
}

}

namespace forms {

std::string TApplication::StartupFailureText(std::exception_ptr failure)
{
    return "Exception " + FailureClassName(failure) + ".\n" + WithFullStop(FailureMessage(failure));
}

void TApplication::ShowStartupFailure(std::exception_ptr failure)
{
    std::string text = StartupFailureText(failure);
    ReportOnStandardError(m_titleUtf8, text, nullptr);
    try {
        RunErrorBox("Application Error", text);
    } catch (...) {
        ReportOnStandardError(m_titleUtf8, "the failure box could not be shown", std::current_exception());
    }
}

}
