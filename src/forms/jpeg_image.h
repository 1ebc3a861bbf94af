#pragma once

#include "forms/graphic.h"
#include "gfx/bitmap.h"
#include "gfx/jpeg.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace forms {

// A JPEG picture. Loading reads and checks only the header; the pixels are decoded when the
// picture is first drawn, once, at full size, and serve every later drawing.
class TJPEGImage : public TGraphic {
public:
    // Takes the whole stream. An empty stream loads without a check and fails at its first
    // drawing; any other header fault throws EJPEG here.
    explicit TJPEGImage(std::vector<std::uint8_t> data);

    int Width() const override { return m_info.width; }
    int Height() const override { return m_info.height; }

    void Draw(gfx::Canvas& canvas, gfx::Rect dest) override;
    bool Opaque() const override;

private:
    void Decode();

    std::vector<std::uint8_t> m_data;
    gfx::JpegInfo m_info {};
    bool m_decoded { false };
    gfx::JpegImage m_image;
};

// The message of a JPEG fault: "JPEG error #" and the codec's number.
std::string JpegErrorMessage(int code);

}
