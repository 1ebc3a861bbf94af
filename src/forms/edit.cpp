#include "forms/edit.h"

#include "desktop/desktop.h"
#include "forms/application.h"
#include "forms/bevel.h"
#include "forms/system_colors.h"
#include "gfx/codepage.h"
#include "gfx/font.h"

namespace forms {

namespace {

// Where the text line starts, from the box's top-left corner: one pixel inside the sunken frame,
// across and down. The line sits at the top, not centred: a box taller than its font keeps the
// free rows below the text, and the key box, which lies mostly above the window's top edge, keeps
// its text and caret out of its visible bottom rows.
constexpr int kTextMargin = 3;

}

TCustomEdit::TCustomEdit(TComponent* owner)
    : TWinControl(owner)
{
    SetColor(clWindow);
}

bool TCustomEdit::WantsKey(std::uint16_t key) const
{
    return key == desktop::Key::Left || key == desktop::Key::Right || key == desktop::Key::Up || key == desktop::Key::Down;
}

std::size_t TCustomEdit::CharStartBefore(std::size_t pos) const
{
    // Walk from the start, since a trail byte may look like a lead byte.
    std::size_t start = 0;
    for (std::size_t i = 0; i < pos; i += gfx::Cp950CharLength(Text(), i))
        start = i;
    return start;
}

std::size_t TCustomEdit::CharEndAfter(std::size_t pos) const
{
    if (pos >= Text().size())
        return Text().size();
    return pos + gfx::Cp950CharLength(Text(), pos);
}

void TCustomEdit::ReplaceText(std::string text, std::size_t caret)
{
    m_editing = true;
    SetText(text);
    m_editing = false;
    m_caret = caret;
    Invalidate();
}

void TCustomEdit::TextChanged()
{
    // Text set from outside puts the caret at the start, as it does in any edit box.
    if (!m_editing)
        m_caret = 0;
    Invalidate();
}

void TCustomEdit::HandleKeyDown(std::uint16_t key, TShiftState)
{
    const std::string& text = Text();
    switch (key) {
    case desktop::Key::Left:
    case desktop::Key::Up:
        m_caret = CharStartBefore(m_caret);
        break;
    case desktop::Key::Right:
    case desktop::Key::Down:
        m_caret = CharEndAfter(m_caret);
        break;
    case desktop::Key::Home:
        m_caret = 0;
        break;
    case desktop::Key::End:
        m_caret = text.size();
        break;
    case desktop::Key::Back:
        if (m_caret > 0) {
            std::size_t start = CharStartBefore(m_caret);
            ReplaceText(text.substr(0, start) + text.substr(m_caret), start);
        }
        return;
    case desktop::Key::Delete:
        if (m_caret < text.size())
            ReplaceText(text.substr(0, m_caret) + text.substr(CharEndAfter(m_caret)), m_caret);
        return;
    default:
        return;
    }
    Invalidate();
}

void TCustomEdit::TextInput(const std::string& utf8)
{
    std::string typed = gfx::Utf8ToCp950(utf8);
    const std::string& text = Text();
    std::size_t caret = std::min(m_caret, text.size());
    ReplaceText(text.substr(0, caret) + typed + text.substr(caret), caret + typed.size());
}

void TCustomEdit::MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y)
{
    // A press of any button gives an edit box the focus.
    SetFocus();
    TWinControl::MouseDownOnSelf(button, shift, x, y);
}

TCustomEdit::LookState TCustomEdit::CurrentLook()
{
    return { Font().Face(ApplicationOf(this).Fonts()), Text(), m_caret, Color(), Font().Color, Focused(), Enabled() };
}

bool TCustomEdit::LookUnchanged()
{
    // A font that cannot be had is reported by the paint this leads to.
    try {
        return m_look.Shows(CurrentLook(), Width(), Height());
    } catch (...) {
        return false;
    }
}

void TCustomEdit::PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    const bool reference = GetDesktop().PaintingReference();
    // Every change of what the look shows invalidates the control: without one since the last
    // painting, that painting is copied without working out the look (a flake passing beneath).
    if (!reference && !LookMayHaveChanged() && m_look.CopyKept(canvas, rects, Width(), Height()))
        return;
    LookState state = CurrentLook();
    m_look.Draw(canvas, rects, Width(), Height(), state, reference, [&](gfx::Canvas& look) { PaintLook(look, *state.face); });
    if (!reference)
        LookPainted();
}

void TCustomEdit::PaintLook(gfx::Canvas& canvas, const gfx::Font& face)
{
    canvas.FillRect(ClientRect(), ColorToRgb(Color()));
    PaintSunkenFrame(canvas, ClientRect());
    std::string utf8 = gfx::Cp950ToUtf8(Text());
    const gfx::Point textAt { kTextMargin, kTextMargin };
    gfx::Color textColor = Enabled() ? ColorToRgb(Font().Color) : ColorToRgb(clGrayText);
    gfx::Canvas inner = canvas.Sub({ 0, 0 }, { 2, 2, Width() - 4, Height() - 4 });
    inner.Text(face, textAt, utf8, textColor);
    if (Focused()) {
        int caretX = textAt.x + face.TextWidth(gfx::Cp950ToUtf8(Text().substr(0, m_caret)));
        inner.VLine(caretX, textAt.y, face.LineHeight(), ColorToRgb(clWindowText));
    }
}

}
