#include "forms/jpeg_image.h"

#include "forms/exception.h"
#include "pictures/picture_budget.h"

#include <algorithm>
#include <string>

namespace forms {

std::string JpegErrorMessage(int code)
{
    if (code == gfx::kJpegErrorOutOfMemory)
        return "Out of memory";
    return "JPEG error #" + std::to_string(code);
}

void ThrowJpegFault(int code)
{
    if (code == gfx::kJpegErrorOutOfMemory)
        throw EOutOfMemory(JpegErrorMessage(code));
    throw EJPEG(JpegErrorMessage(code));
}

std::shared_ptr<const DecodedJpeg> DecodeForDrawing(std::span<const std::uint8_t> data, const gfx::JpegInfo& info,
    gfx::Rect dest, const std::atomic<bool>* stop)
{
    gfx::JpegLimits limits;
    limits.maxMemoryBytes = DecodeMemoryFor(data.size());
    limits.stop = stop;
    // A picture drawn into nothing is still decoded, so its faults are found, but for one pixel.
    auto decoded = std::make_shared<DecodedJpeg>();
    decoded->info = info;
    decoded->image = gfx::DecodeJpeg(data, std::max(dest.w, 1), std::max(dest.h, 1), limits);
    return decoded;
}

TJPEGImage::TJPEGImage(std::vector<std::uint8_t> data, std::optional<PictureKey> key)
    : m_data(std::move(data))
    , m_key(key)
{
    if (m_data.empty())
        return;
    try {
        m_info = gfx::ReadJpegHeader(m_data);
    } catch (const gfx::JpegError& e) {
        ThrowJpegFault(e.Code());
    }
}

TJPEGImage::TJPEGImage(const PictureKey& key, std::shared_ptr<const DecodedJpeg> decoded)
    : m_info(decoded->info)
    , m_key(key)
    , m_decoded(std::move(decoded))
{
}

void TJPEGImage::Decode(gfx::Rect dest)
{
    m_decoded = DecodeForDrawing(m_data, m_info, dest);
    m_data.clear();
    m_data.shrink_to_fit();
}

bool TJPEGImage::Opaque() const
{
    if (!m_decoded)
        return false;
    const gfx::JpegImage& image = m_decoded->image;
    return image.errorCode == 0 && image.decodedRows == image.pixels.Height() && !image.pixels.Empty();
}

void TJPEGImage::Draw(gfx::Canvas& canvas, gfx::Rect dest)
{
    const bool firstDrawing = !m_decoded;
    // Decoded for the device pixels it covers, so a high-density display shows its detail.
    if (firstDrawing)
        Decode(canvas.DeviceRect(dest));
    const gfx::JpegImage& image = m_decoded->image;
    // The pixels were sampled for the size of the first drawing, so they are copied as they are;
    // a drawing at another size scales them again.
    if (!image.pixels.Empty() && !dest.Empty())
        canvas.StretchBitmap(image.pixels, dest, image.decodedRows);
    // A fault is reported at the first drawing; later drawings show what was decoded.
    if (firstDrawing && image.errorCode != 0)
        ThrowJpegFault(image.errorCode);
}

}
