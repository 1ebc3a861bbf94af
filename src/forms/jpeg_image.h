#pragma once

#include "forms/graphic.h"
#include "gfx/bitmap.h"
#include "gfx/jpeg.h"
#include "pictures/decoded_jpeg.h"
#include "pictures/picture_key.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace forms {

// Decodes a whole stream for drawing into `dest` (see gfx::DecodeJpeg), within the memory the
// stream's size justifies. `stop`, when given, stops the decode from another thread.
std::shared_ptr<const DecodedJpeg> DecodeForDrawing(std::span<const std::uint8_t> data, const gfx::JpegInfo& info,
    gfx::Rect dest, const std::atomic<bool>* stop = nullptr);

// A JPEG picture. Loading reads and checks only the header; the pixels are decoded when the
// picture is first drawn, once, for the size it is drawn at, and serve every later drawing.
class TJPEGImage : public TGraphic {
public:
    // Takes the whole stream, and the key of the file it came from. An empty stream loads without
    // a check and fails at its first drawing; any other header fault throws EJPEG here.
    explicit TJPEGImage(std::vector<std::uint8_t> data, std::optional<PictureKey> key = std::nullopt);
    // These bytes decoded already (with a fault, if the decoded picture says so: that fault was
    // reported, and the picture shows what was decoded before it).
    TJPEGImage(const PictureKey& key, std::shared_ptr<const DecodedJpeg> decoded);

    int Width() const override { return m_info.width; }
    int Height() const override { return m_info.height; }

    void Draw(gfx::Canvas& canvas, gfx::Rect dest) override;
    bool Opaque() const override;

    const std::optional<PictureKey>& Key() const { return m_key; }
    // Whether decoding found a fault (decoding happens at the first drawing).
    bool Failed() const { return m_decoded && m_decoded->image.errorCode != 0; }
    // The decoded picture once it was decoded without a fault; null before and after a fault.
    std::shared_ptr<const DecodedJpeg> Decoded() const { return Failed() ? nullptr : m_decoded; }

private:
    void Decode(gfx::Rect dest);

    std::vector<std::uint8_t> m_data;
    gfx::JpegInfo m_info {};
    std::optional<PictureKey> m_key;
    std::shared_ptr<const DecodedJpeg> m_decoded;
};

// The message of a JPEG fault: "JPEG error #" and the codec's number; "Out of memory" when the
// codec ran out of memory or the picture needs more than the program allows it.
std::string JpegErrorMessage(int code);
// Throws the failure of a JPEG fault: EOutOfMemory or EJPEG, with JpegErrorMessage.
[[noreturn]] void ThrowJpegFault(int code);

}
