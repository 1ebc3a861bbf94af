#pragma once

#include "desktop/timer_list.h"
#include "forms/component.h"

#include <optional>

namespace desktop {
class Desktop;
}

namespace forms {

// Calls OnTimer every Interval milliseconds through the message loop. It runs while it is
// enabled, its interval is not zero and it has a handler.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    void SetOnTimer(TNotifyEvent handler);
    bool Running() const { return m_id.has_value(); }

private:
    void Update();

    desktop::Desktop& m_desktop;
    int m_interval { 1000 };
    bool m_enabled { true };
    TNotifyEvent m_onTimer;
    std::optional<desktop::TimerId> m_id;
};

}
