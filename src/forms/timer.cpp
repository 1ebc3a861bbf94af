/*
 * Holds at most one desktop timer at a time. A changed interval or enabled state, and every
 * handler set, goes through Update, which kills the old timer before it decides whether to set a
 * new one.
 */
#include "forms/timer.h"

#include "desktop/desktop.h"
#include "forms/application.h"

namespace forms {

TTimer::TTimer(TComponent* owner)
    : TComponent(owner)
    , m_desktop(DesktopOf(owner))
{
}

TTimer::~TTimer()
{
    // The callback captures this, so the desktop timer must not outlive the object.
    if (m_id)
        m_desktop.KillTimer(*m_id);
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    Update();
}

void TTimer::Update()
{
    if (m_id) {
        m_desktop.KillTimer(*m_id);
        m_id.reset();
    }
    if (m_enabled && m_interval > 0 && m_onTimer)
        m_id = m_desktop.SetTimer(m_interval, [this] { m_onTimer(this); });
}

}
