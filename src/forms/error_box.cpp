/*
 * Builds, paints and runs a small message box in a desktop window of its own. The constructor
 * converts both strings from code page 950 to UTF-8, measures the message and fixes the bounds.
 * Painting splits and places the same text again with the same font and margins, so the two must
 * change together. A click or key ends in a closed flag, read through Closed(); nothing here hides
 * the window.
 */
#include "forms/error_box.h"

#include "desktop/desktop.h"
#include "forms/bevel.h"
#include "forms/font.h"
#include "forms/push_button_look.h"
#include "forms/system_colors.h"
#include "gfx/codepage.h"
#include "gfx/font.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace forms {

namespace {

constexpr int kCaptionHeight = 22;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

TFont BoxFont()
{
    TFont font;
    font.Height = -12;
    return font;
}

// An empty text still gives one empty line, so the layout has at least one line to measure. A
// newline at the very end adds no line, but an empty line in the middle counts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// A red octagon-like stop sign: a red disc with a white cross.
void PaintStopIcon(gfx::Canvas& canvas, gfx::Point at)
{
    gfx::Rect box { at.x, at.y, kIconSize, kIconSize };
    canvas.Ellipse(box, gfx::Rgb(128, 0, 0), gfx::Rgb(220, 30, 30));
    // i runs from 9 to 22, which keeps both strokes inside the disc. The second mirrors the first,
    // starting at x 22 where that starts at 9, and t makes each three pixels wide.
    for (int i = 9; i < kIconSize - 9; ++i) {
        for (int t = -1; t <= 1; ++t) {
            canvas.FillRect({ at.x + i + t, at.y + i, 1, 1 }, gfx::Rgb(255, 255, 255));
            canvas.FillRect({ at.x + kIconSize - 1 - i + t, at.y + i, 1, 1 }, gfx::Rgb(255, 255, 255));
        }
    }
}

}

ErrorBox::ErrorBox(desktop::Desktop& desktop, gfx::FontLibrary& fonts, const std::string& caption, const std::string& text, gfx::Rect over)
    : desktop::Window(desktop)
    , m_fonts(fonts)
    , m_caption(caption)
    , m_text(text)
    , m_captionUtf8(gfx::Cp950ToUtf8(caption))
    , m_textUtf8(gfx::Cp950ToUtf8(text))
{
    auto face = BoxFont().Face(m_fonts);
    // Covers the message only; the caption is not checked.
    m_showsText = face->Shows(m_textUtf8);
    int textWidth = 0;
    std::vector<std::string> lines = Lines(m_textUtf8);
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, face->TextWidth(line));
    int textHeight = static_cast<int>(lines.size()) * face->LineHeight();
    int width = std::max({ kMargin * 3 + kIconSize + textWidth, face->TextWidth(m_captionUtf8) + 2 * kMargin, 220 });
    // The width stops at that of `over` but never drops below 220: over a 200-pixel area the box
    // starts 10 pixels to its left.
    width = std::min(width, std::max(over.w, 220));
    // A single line no taller than the icon gives 22 + 12 + 32 + 12 + 23 + 12 = 113.
    int height = kCaptionHeight + kMargin + std::max(kIconSize, textHeight) + kMargin + kButtonHeight + kMargin;
    SetBounds({ over.x + (over.w - width) / 2, over.y + (over.h - height) / 2, width, height });
}

gfx::Rect ErrorBox::OkButtonRect() const
{
    gfx::Rect client = ClientRect();
    return { (client.w - kButtonWidth) / 2, client.h - kMargin - kButtonHeight, kButtonWidth, kButtonHeight };
}

void ErrorBox::OnMouseDown(desktop::MouseButton button, gfx::Point p, unsigned, int)
{
    if (button != desktop::MouseButton::Left || !OkButtonRect().Contains(p))
        return;
    m_okPressed = true;
    // The capture brings the release here even when the pointer has left the button, so the
    // pressed state can be undone.
    GetDesktop().SetCapture(this);
    Invalidate(OkButtonRect());
}

void ErrorBox::OnMouseUp(desktop::MouseButton button, gfx::Point p, unsigned)
{
    if (button != desktop::MouseButton::Left || !m_okPressed)
        return;
    m_okPressed = false;
    GetDesktop().ReleaseCapture();
    Invalidate(OkButtonRect());
    // Releasing outside the button cancels the click.
    if (OkButtonRect().Contains(p))
        m_closed = true;
}

void ErrorBox::OnKeyDown(const desktop::InputEvent& event)
{
    if (event.key == desktop::Key::Return || event.key == desktop::Key::Space || event.key == desktop::Key::Escape)
        m_closed = true;
}

void ErrorBox::OnPaint(gfx::Canvas& canvas)
{
    gfx::Rect client = ClientRect();
    canvas.FillRect(client, ColorToRgb(clBtnFace));
    PaintRaisedFrame(canvas, client);
    // Caption bar: a gradient from the active caption colour to its gradient colour.
    gfx::Rect bar { 3, 3, client.w - 6, kCaptionHeight - 3 };
    gfx::Color from = ColorToRgb(clActiveCaption);
    gfx::Color to = ColorToRgb(clGradientActiveCaption);
    for (int x = 0; x < bar.w; ++x) {
        // The first column gets a and the last gets b; the divisor stays at least 1 for a
        // one-pixel bar.
        auto mix = [&](int a, int b) { return a + (b - a) * x / std::max(1, bar.w - 1); };
        canvas.VLine(bar.x + x, bar.y, bar.h, gfx::Rgb(mix(gfx::RedOf(from), gfx::RedOf(to)), mix(gfx::GreenOf(from), gfx::GreenOf(to)), mix(gfx::BlueOf(from), gfx::BlueOf(to))));
    }
    TFont font = BoxFont();
    auto face = font.Face(m_fonts);
    TFont captionFont = font;
    captionFont.Bold = true;
    auto captionFace = captionFont.Face(m_fonts);
    canvas.Text(*captionFace, { bar.x + 4, bar.y + (bar.h - captionFace->LineHeight()) / 2 }, m_captionUtf8, ColorToRgb(clCaptionText));

    int top = kCaptionHeight + kMargin;
    PaintStopIcon(canvas, { kMargin, top });
    std::vector<std::string> lines = Lines(m_textUtf8);
    int textHeight = static_cast<int>(lines.size()) * face->LineHeight();
    // A 14-pixel line sits 9 pixels below the icon's top; text taller than the icon starts level
    // with it.
    int y = top + std::max(0, (kIconSize - textHeight) / 2);
    for (const std::string& line : lines) {
        canvas.Text(*face, { kMargin * 2 + kIconSize, y }, line, ColorToRgb(clWindowText));
        y += face->LineHeight();
    }

    PaintPushButton(canvas, OkButtonRect(), *face, "OK", m_okPressed, HasFocus(), true);
}

}
