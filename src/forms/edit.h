#pragma once

#include "forms/painted_look.h"
#include "forms/win_control.h"

#include <memory>

namespace gfx {
class Font;
}

namespace forms {

// A single-line edit box with a sunken frame: typing, a caret, Backspace, Delete, Home, End and
// the left and right arrow keys.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    bool WantsKey(std::uint16_t key) const override;
    void TextInput(const std::string& utf8) override;
    void PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects) override;

protected:
    void MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y) override;
    void HandleKeyDown(std::uint16_t key, TShiftState shift) override;
    void TextChanged() override;

private:
    std::size_t CharStartBefore(std::size_t pos) const;
    std::size_t CharEndAfter(std::size_t pos) const;
    void ReplaceText(std::string text, std::size_t caret);
    void PaintLook(gfx::Canvas& canvas, const gfx::Font& face);
    bool LookUnchanged() override;

    // Everything the box's painting depends on.
    struct LookState {
        std::shared_ptr<const gfx::Font> face;
        std::string text;
        std::size_t caret;
        TColor color;
        TColor textColor;
        bool focused;
        bool enabled;
        bool operator==(const LookState&) const = default;
    };
    LookState CurrentLook();

    std::size_t m_caret { 0 };
    bool m_editing { false };
    PaintedLook<LookState> m_look;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

// An edit box that can hold an input mask; without a mask it is a plain edit box.
class TMaskEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

}
