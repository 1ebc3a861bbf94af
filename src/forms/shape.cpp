#include "forms/shape.h"

#include "forms/system_colors.h"

namespace forms {

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 65);
}

void TShape::Paint(gfx::Canvas& canvas)
{
    gfx::Color pen = ColorToRgb(m_penColor);
    gfx::Color brush = ColorToRgb(m_brushColor);
    if (m_shape == TShapeType::stCircle) {
        if (!m_ellipse || m_ellipse->Width() != Width() || m_ellipse->Height() != Height())
            m_ellipse.emplace(Width(), Height());
        canvas.Ellipse(*m_ellipse, {}, pen, brush);
        return;
    }
    canvas.FillRect(ClientRect(), brush);
    canvas.FrameRect(ClientRect(), pen);
}

}
