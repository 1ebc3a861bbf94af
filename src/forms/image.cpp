#include "forms/image.h"

namespace forms {

TImage::TImage(TComponent* owner)
    : TGraphicControl(owner)
{
    m_picture.OnChange = [this] { Invalidate(); };
}

gfx::Rect TImage::DestRect(int w, int h) const
{
    int bw = Width();
    int bh = Height();
    int dw = w;
    int dh = h;
    if (m_stretch && w > 0 && h > 0) {
        if (m_proportional) {
            double a = static_cast<double>(w) / h;
            if (w > h) {
                dw = bw;
                dh = static_cast<int>(bw / a);
                if (dh > bh) {
                    dh = bh;
                    dw = static_cast<int>(bh * a);
                }
            } else {
                dh = bh;
                dw = static_cast<int>(bh * a);
                if (dw > bw) {
                    dw = bw;
                    dh = static_cast<int>(bw / a);
                }
            }
        } else {
            dw = bw;
            dh = bh;
        }
    }
    if (m_center)
        return { (bw - dw) / 2, (bh - dh) / 2, dw, dh };
    return { 0, 0, dw, dh };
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
