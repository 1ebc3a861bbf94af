/*
 * Turns the events of a desktop window into work for one form: the overrides take painting, input,
 * focus and close events, and reach the form through a reference bound at construction. TForm is
 * only forward-declared, so this header needs no form definition.
 */
#pragma once

#include "desktop/window.h"

namespace forms {

class TForm;

// The window of a form: it hands the form everything the window system delivers.
class FormWindow : public desktop::Window {
public:
    FormWindow(desktop::Desktop& desktop, TForm& form);

    void PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects) override;
    void OnMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks) override;
    void OnMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void OnMouseMove(gfx::Point p, unsigned mods) override;
    void OnKeyDown(const desktop::InputEvent& event) override;
    void OnKeyUp(const desktop::InputEvent& event) override;
    void OnText(const desktop::InputEvent& event) override;
    void OnFocusChanged(bool gained) override;
    void OnCaptureLost() override;
    void OnCloseRequest() override;
    void OnMovedByWindowSystem() override;
    void OnPrepaint() override;

private:
    // Not owned: the form must outlive every event delivered here.
    TForm& m_form;
};

}
