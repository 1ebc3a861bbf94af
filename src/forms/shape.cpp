#include "forms/shape.h"

#include "forms/system_colors.h"

namespace forms {

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
}

const TShape::Circle& TShape::CircleLook(const gfx::Canvas& canvas, gfx::Color pen, gfx::Color brush)
{
    const int scale = canvas.Scale();
    if (m_circle && m_circle->shape.Width() == std::max(Width(), 0) * scale && m_circle->shape.Height() == std::max(Height(), 0) * scale
        && m_circle->pen == pen && m_circle->brush == brush && m_circle->scale == scale)
        return *m_circle;
    gfx::EllipseShape shape = canvas.ShapeFor(std::max(Width(), 0), std::max(Height(), 0));
    gfx::Bitmap pixels(shape.Width(), shape.Height());
    gfx::Canvas(pixels, pixels.Bounds()).Ellipse(shape, {}, pen, brush);
    m_circle.emplace(Circle { std::move(shape), pen, brush, scale, std::move(pixels) });
    return *m_circle;
}

void TShape::Paint(gfx::Canvas& canvas)
{
    gfx::Color pen = ColorToRgb(m_penColor);
    gfx::Color brush = ColorToRgb(m_brushColor);
    if (m_shape == TShapeType::stCircle && PaintingReference()) {
        canvas.Ellipse(ClientRect(), pen, brush);
        return;
    }
    if (m_shape == TShapeType::stCircle) {
        const Circle& circle = CircleLook(canvas, pen, brush);
        canvas.CopyEllipse(circle.pixels, circle.shape, {});
        return;
    }
    canvas.FillRect(ClientRect(), brush);
    canvas.FrameRect(ClientRect(), pen);
}

}
