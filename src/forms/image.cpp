#include "forms/image.h"

#include "desktop/desktop.h"
#include "forms/application.h"
#include "forms/picture_placement.h"

namespace forms {

TImage::TImage(TComponent* owner)
    : TGraphicControl(owner)
{
    m_picture.OnChange = [this] {
        m_scaled = {};
        Invalidate();
    };
    // New pictures are decoded beside the loop, for the device pixels they are drawn into, so that
    // the game never waits for a decoder and a high-density display shows their detail.
    m_picture.DecodeInBackground(
        [this](std::function<std::function<void()>()> work) { DesktopOf(this).RunInBackground(std::move(work)); },
        [this](int w, int h) {
            // At a fractional scale the drawing may take a device pixel more or less, by where
            // it lies; the picture is filtered to that size then.
            const gfx::Rect dest = DestRect(w, h);
            const gfx::Rect device = DesktopOf(this).Scale().ToDevice({ 0, 0, dest.w, dest.h });
            return gfx::Rect { dest.x, dest.y, device.w, device.h };
        });
}

void TImage::Place(int w, int h) const
{
    m_placed = { w, h, Width(), Height(), m_stretch, m_proportional, m_center,
        PlacePicture(w, h, Width(), Height(), { m_stretch, m_proportional, m_center }) };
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
    const int width = graphic->Width();
    const int height = graphic->Height();
    const gfx::Rect dest = DestRect(width, height);
    const bool scaled = dest.w != width || dest.h != height;
    // The kept copy is in device pixels, as many as the destination covers on the canvas (a
    // stretched picture fills them whole, so their size decides it). A picture at its own size
    // keeps none: it is drawn for every small rectangle a tick repaints.
    const gfx::Rect device = scaled ? canvas.DeviceRect(dest) : gfx::Rect {};
    if (scaled && !PaintingReference() && !m_scaled.Empty() && m_scaled.Width() == device.w && m_scaled.Height() == device.h) {
        canvas.DrawBitmap(m_scaled, { dest.x, dest.y });
        return;
    }
    // The first drawing decodes the picture and reports its faults; a picture drawn whole is
    // then kept at this size, one that is cut off is scaled at every drawing.
    graphic->Draw(canvas, dest);
    if (!scaled || PaintingReference() || !graphic->Opaque())
        return;
    m_scaled.Resize(device.w, device.h);
    gfx::Canvas offscreen = canvas.Offscreen(gfx::PixelView(m_scaled), dest);
    graphic->Draw(offscreen, dest);
}
}
