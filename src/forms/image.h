#pragma once

#include "forms/control.h"
#include "forms/picture.h"
#include "gfx/bitmap.h"

namespace forms {

// Shows a picture. Without Stretch the picture is drawn at natural size at the top-left corner
// (or centred, with Center); with Stretch it is scaled to the box, keeping its aspect ratio with
// Proportional.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture& Picture() { return m_picture; }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on)
    {
        m_stretch = on;
        Invalidate();
    }
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool on)
    {
        m_proportional = on;
        Invalidate();
    }
    bool Center() const { return m_center; }
    void SetCenter(bool on)
    {
        m_center = on;
        Invalidate();
    }
    void SetAutoSize(bool on) { m_autoSize = on; }
    void SetTransparent(bool on) { m_transparent = on; }

    // Where a picture of the given size is drawn inside the control.
    gfx::Rect DestRect(int pictureWidth, int pictureHeight) const
    {
        const Placed& p = m_placed;
        if (p.pictureWidth != pictureWidth || p.pictureHeight != pictureHeight || p.boxWidth != Width() || p.boxHeight != Height()
            || p.stretch != m_stretch || p.proportional != m_proportional || p.center != m_center)
            Place(pictureWidth, pictureHeight);
        return m_placed.dest;
    }

    void Paint(gfx::Canvas& canvas) override;
    gfx::Rect OpaqueRect() const override;

private:
    TPicture m_picture;
    bool m_stretch { false };
    bool m_proportional { false };
    bool m_center { false };
    bool m_autoSize { false };
    bool m_transparent { false };
    // The picture as last scaled to a size other than its own, kept until the picture or the
    // size it is drawn at changes: scaling costs far more than copying, and the player picture
    // is drawn whenever a flake passes it.
    gfx::Bitmap m_scaled;
    // The last place worked out and what it was worked out for: the background is placed for
    // every rectangle a paint redraws.
    struct Placed {
        int pictureWidth, pictureHeight, boxWidth, boxHeight;
        bool stretch, proportional, center;
        gfx::Rect dest;
    };
    mutable Placed m_placed { -1, -1, -1, -1, false, false, false, {} };
    void Place(int pictureWidth, int pictureHeight) const;
};

}
