#pragma once

#include "desktop/window.h"

namespace forms {

class TWinControl;

// The window behind a windowed control: it hands everything the window system delivers to the
// control.
class ControlWindow : public desktop::Window {
public:
    ControlWindow(desktop::Desktop& desktop, TWinControl& control);

    TWinControl& Control() const { return m_control; }

    void OnMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks) override;
    void OnMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void OnMouseMove(gfx::Point p, unsigned mods) override;
    void OnKeyDown(const desktop::InputEvent& event) override;
    void OnKeyUp(const desktop::InputEvent& event) override;
    void OnText(const desktop::InputEvent& event) override;
    void OnFocusChanged(bool gained) override;
    void OnCaptureLost() override;
    void OnPrepaint() override;
    // A control paints its whole window: its colour, or a look of its own, with its windowless
    // controls over it.
    bool Opaque() const override { return true; }

protected:
    void OnPaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects) override;

private:
    TWinControl& m_control;
};

}
