#pragma once

#include "gfx/rect.h"

namespace forms {

// How an image view places a picture of pictureWidth x pictureHeight in its box of boxWidth x
// boxHeight: at natural size, or stretched to the box (keeping the picture's aspect ratio when
// proportional), and at the top-left corner or centred.
struct PicturePlacement {
    bool stretch { false };
    bool proportional { false };
    bool center { false };
};

// The rectangle the picture is drawn into, in the box's coordinates.
gfx::Rect PlacePicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, PicturePlacement placement);

}
