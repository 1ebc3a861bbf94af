#pragma once

#include "forms/win_control.h"

namespace forms {

// A push button: it looks pressed while Space or the left mouse button holds it down, and
// clicks when Space is released, or the mouse button is released over it.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    bool Pressed() const { return m_pressed; }
    void Click();

    void KeyUp(const desktop::InputEvent& event) override;
    void WindowMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void WindowMouseMove(gfx::Point p, unsigned mods) override;
    void CaptureLost() override;
    void FocusChanged(bool gained) override;
    void PaintWindow(gfx::Canvas& canvas) override;

protected:
    void MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y) override;
    void HandleKeyDown(std::uint16_t key, TShiftState shift) override;

private:
    void SetPressed(bool pressed);

    bool m_pressed { false };
    bool m_mouseHeld { false };
    bool m_spaceHeld { false };
};

}
