/*
 * Draws the shape from its current size and colours. A circle normally reuses the rows kept in
 * m_circle, which CircleShape has MakeCircle rebuild when the device size or pen width differs.
 */
#include "forms/shape.h"

#include "forms/system_colors.h"


namespace forms {

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
}

void TShape::MakeCircle(const gfx::Canvas& canvas)
{
    const gfx::Rect device = canvas.DeviceRect(CircleBox());
    // Stores the same three values CircleShape compares; any other measure here would rebuild the
    // rows on every paint.
    m_circle.emplace(Circle { device.w, device.h, canvas.Scale().PenWidth(), canvas.ShapeFor(CircleBox()) });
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
        canvas.Ellipse(CircleShape(canvas), {}, pen, brush);
        return;
    }
    canvas.FillRect(ClientRect(), brush);
    canvas.FrameRect(ClientRect(), pen);
}

}
