#include "forms/application.h"

#include "desktop/desktop.h"
#include "forms/error_box.h"
#include "forms/exception.h"
#include "forms/form.h"
#include "gfx/codepage.h"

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
{
    m_desktop.SetTitle(gfx::Cp950ToUtf8(m_title));
    if (!icon.Empty())
        m_desktop.GetBackend().SetIcon(icon);
    m_desktop.SetFailureHandler([this](std::exception_ptr failure) { HandleException(failure); });
}

TApplication::~TApplication()
{
    m_desktop.SetFailureHandler(nullptr);
    DestroyComponents();
}

void TApplication::SetMainForm(TForm* form)
{
    m_mainForm = form;
    m_desktop.SetPrimaryWindow(&form->Handle());
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->Show();
    m_desktop.Run();
    m_mainForm->SetVisible(false);
}

void TApplication::Terminate()
{
    m_desktop.PostQuit();
}

void TApplication::HandleException(std::exception_ptr failure)
{
    ShowException(FailureMessage(failure));
}

void TApplication::ShowException(const std::string& message)
{
    std::string text = WithFullStop(message);
    if (m_openBox)
        return;
    if (text == m_lastDismissed && m_desktop.Now() - m_lastDismissedAt < kRepeatQuietMs)
        return;

    gfx::Rect over = m_mainForm && m_mainForm->Visible() ? m_mainForm->Handle().Bounds() : m_desktop.WorkArea();
    ErrorBox box(m_desktop, m_fonts, m_title, text, over);
    desktop::Window* focus = m_desktop.Focus();
    desktop::Window* mainWindow = m_mainForm ? &m_mainForm->Handle() : nullptr;
    bool reenable = mainWindow && mainWindow->Enabled();
    if (reenable)
        mainWindow->SetEnabled(false);
    // A drag or a pressed button loses the mouse to the box.
    m_desktop.ReleaseCapture();
    box.SetVisible(true);
    m_desktop.SetFocus(&box);
    m_openBox = &box;
    ++m_boxesShown;

    m_desktop.RunUntil([&box] { return box.Closed(); });

    m_openBox = nullptr;
    m_lastDismissed = text;
    m_lastDismissedAt = m_desktop.Now();
    if (reenable)
        mainWindow->SetEnabled(true);
    m_desktop.SetFocus(focus && focus->CanTakeFocus() ? focus : nullptr);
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
    std::fprintf(stderr, "%s: %s\n", m_title.c_str(), gfx::Cp950ToUtf8(text).c_str());
    try {
        ErrorBox box(m_desktop, m_fonts, "Application Error", text, m_desktop.WorkArea());
        // The game window never came up, so the box is what the program shows.
        m_desktop.SetPrimaryWindow(&box);
        box.SetVisible(true);
        m_desktop.SetFocus(&box);
        m_desktop.RunUntil([&box] { return box.Closed(); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: the failure box could not be shown: %s\n", m_title.c_str(), e.what());
    }
}

}
