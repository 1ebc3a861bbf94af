#pragma once

#include "desktop/window.h"

#include <string>

namespace gfx {
class FontLibrary;
}

namespace forms {

// The modal error box: a caption bar with the application title, a stop sign, the message and
// an OK button. Enter, Space, Esc or a click on OK close it.
class ErrorBox : public desktop::Window {
public:
    // `caption` and `text` are code-page text; the box centres itself on `over` (screen).
    ErrorBox(desktop::Desktop& desktop, gfx::FontLibrary& fonts, const std::string& caption, const std::string& text, gfx::Rect over);

    const std::string& Caption() const { return m_caption; }
    const std::string& Text() const { return m_text; }
    bool Closed() const { return m_closed; }
    // Whether the box's font draws every character of its text (none is found, or some of the
    // characters are missing from every installed font, or the fonts could not be opened).
    bool ShowsText() const { return m_showsText; }
    // The OK button, in the box's client coordinates.
    gfx::Rect OkButtonRect() const;

    void OnMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks) override;
    void OnMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void OnKeyDown(const desktop::InputEvent& event) override;
    void OnCloseRequest() override { m_closed = true; }

protected:
    void OnPaint(gfx::Canvas& canvas) override;

private:
    gfx::FontLibrary& m_fonts;
    std::string m_caption;
    std::string m_text;
    std::string m_captionUtf8;
    std::string m_textUtf8;
    bool m_showsText { true };
    bool m_okPressed { false };
    bool m_closed { false };
};

}
