#pragma once

#include "forms/control.h"
#include "gfx/ellipse_shape.h"

#include <optional>

namespace forms {

// A filled shape drawn inside the control's box with a 1-pixel pen.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);

    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType shape)
    {
        m_shape = shape;
        Invalidate();
    }
    TColor PenColor() const { return m_penColor; }
    void SetPenColor(TColor color)
    {
        m_penColor = color;
        Invalidate();
    }
    TColor BrushColor() const { return m_brushColor; }
    void SetBrushColor(TColor color)
    {
        m_brushColor = color;
        Invalidate();
    }

    void Paint(gfx::Canvas& canvas) override;

private:
    TShapeType m_shape { TShapeType::stRectangle };
    TColor m_penColor { clBlack };
    TColor m_brushColor { clWhite };
    // The circle's rows for the current size at the canvas's scale, worked out once: flakes are
    // drawn many times a second.
    struct Circle {
        int width;
        int height;
        int scale;
        gfx::EllipseShape shape;
    };
    const gfx::EllipseShape& CircleShape(const gfx::Canvas& canvas)
    {
        if (!m_circle || m_circle->width != Width() || m_circle->height != Height() || m_circle->scale != canvas.Scale())
            MakeCircle(canvas);
        return m_circle->shape;
    }
    void MakeCircle(const gfx::Canvas& canvas);
    std::optional<Circle> m_circle;
};

}
