#include "forms/image.h"

#include "forms/picture_placement.h"

namespace forms {

TImage::TImage(TComponent* owner)
    : TGraphicControl(owner)
{
    m_picture.OnChange = [this] { Invalidate(); };
}

gfx::Rect TImage::DestRect(int w, int h) const
{
    return PlacePicture(w, h, Width(), Height(), { m_stretch, m_proportional, m_center });
}

gfx::Rect TImage::OpaqueRect() const
{
    const TGraphic* graphic = m_picture.Graphic();
    if (!graphic || !graphic->Opaque())
        return {};
    return DestRect(graphic->Width(), graphic->Height()).Intersect(ClientRect());
}

void TImage::Paint(gfx::Canvas& canvas)
{
    TGraphic* graphic = m_picture.Graphic();
    if (!graphic)
        return;
    graphic->Draw(canvas, DestRect(graphic->Width(), graphic->Height()));
}

}
