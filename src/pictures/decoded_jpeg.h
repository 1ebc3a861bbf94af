#pragma once

#include "gfx/jpeg.h"

namespace forms {

// A JPEG picture as decoded for drawing: its header, and its pixels sampled for the size it was
// first drawn at.
struct DecodedJpeg {
    gfx::JpegInfo info;
    gfx::JpegImage image;
};

}
