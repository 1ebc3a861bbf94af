#include "forms/image.h"

#include "desktop/desktop.h"
#include "forms/application.h"
#include "forms/picture_placement.h"

namespace forms {

TImage::TImage(TComponent* owner)
    : TGraphicControl(owner)
{
    m_picture.OnChange = [this] { Invalidate(); };
    // New pictures are decoded beside the loop, for the place they are drawn at, so that the game
    // never waits for a decoder.
    m_picture.DecodeInBackground(
        [this](std::function<std::function<void()>()> work) { DesktopOf(this).RunInBackground(std::move(work)); },
        [this](int w, int h) { return DestRect(w, h); });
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
