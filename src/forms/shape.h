#pragma once

#include "forms/control.h"
#include "gfx/bitmap.h"
#include "gfx/ellipse_shape.h"

#include <optional>

namespace forms {

// A filled shape drawn inside the control's box with a 1-pixel pen.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);

    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType shape) { m_shape = shape; Invalidate(); }
    TColor PenColor() const { return m_penColor; }
    void SetPenColor(TColor color) { m_penColor = color; Invalidate(); }
    TColor BrushColor() const { return m_brushColor; }
    void SetBrushColor(TColor color) { m_brushColor = color; Invalidate(); }

    void Paint(gfx::Canvas& canvas) override;

private:
    TShapeType m_shape { TShapeType::stRectangle };
    TColor m_penColor { clBlack };
    TColor m_brushColor { clWhite };
    // The circle for the current size, colours and the canvas's scale, drawn once in device
    // pixels and then copied row by row: flakes are drawn many times a second.
    struct Circle {
        gfx::EllipseShape shape;
        gfx::Color pen;
        gfx::Color brush;
        int scale;
        gfx::Bitmap pixels;
    };
    const Circle& CircleLook(const gfx::Canvas& canvas, gfx::Color pen, gfx::Color brush);
    std::optional<Circle> m_circle;
};

}
