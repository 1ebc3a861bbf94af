#pragma once

#include "forms/painted_look.h"
#include "forms/win_control.h"

#include <memory>

namespace gfx {
class Font;
}

namespace forms {

// A push button: it looks pressed while Space or the left mouse button holds it down, and
// clicks when Space is released, or the mouse button is released over it.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    bool Pressed() const { return m_pressed; }
    void Click();

    void KeyUp(const desktop::InputEvent& event) override;
    void PointerUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void PointerMove(gfx::Point p, unsigned mods) override;
    void CaptureLost() override;
    void FocusChanged(bool gained) override;
    void PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects) override;

protected:
    void MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y) override;
    void HandleKeyDown(std::uint16_t key, TShiftState shift) override;

private:
    void SetPressed(bool pressed);
    bool LookUnchanged() override;

    // Everything the button's painting depends on.
    struct LookState {
        std::shared_ptr<const gfx::Font> face;
        std::string caption;
        bool pressed;
        bool focused;
        bool enabled;
        bool operator==(const LookState&) const = default;
    };
    LookState CurrentLook();
    PaintedLook<LookState> m_look;

    bool m_pressed { false };
    bool m_mouseHeld { false };
    bool m_spaceHeld { false };
};

}
