#pragma once

#include "forms/control.h"
#include "gfx/ellipse_shape.h"

#include <algorithm>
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
    // The circle's rows for its device size and pen, worked out once: flakes are drawn many times
    // a second. At a fractional scale the device size depends on where the circle lies.
    struct Circle {
        int width; // device pixels
        int height;
        int penWidth;
        gfx::EllipseShape shape;
    };
    const gfx::EllipseShape& CircleShape(const gfx::Canvas& canvas)
    {
        const gfx::Rect device = canvas.DeviceRect(CircleBox());
        if (!m_circle || m_circle->width != device.w || m_circle->height != device.h || m_circle->penWidth != canvas.Scale().PenWidth())
            MakeCircle(canvas);
        return m_circle->shape;
    }
    void MakeCircle(const gfx::Canvas& canvas);
    gfx::Rect CircleBox() const { return { 0, 0, std::max(Width(), 0), std::max(Height(), 0) }; }
    std::optional<Circle> m_circle;
};

}
