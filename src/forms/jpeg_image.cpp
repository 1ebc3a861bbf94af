#include "forms/jpeg_image.h"

#include "forms/exception.h"

#include <string>

namespace forms {

std::string JpegErrorMessage(int code)
{
    return "JPEG error #" + std::to_string(code);
}

TJPEGImage::TJPEGImage(std::vector<std::uint8_t> data)
    : m_data(std::move(data))
{
    if (m_data.empty())
        return;
    try {
        m_info = gfx::ReadJpegHeader(m_data);
    } catch (const gfx::JpegError& e) {
        throw EJPEG(JpegErrorMessage(e.Code()));
    }
}

void TJPEGImage::Decode()
{
    m_decoded = true;
    m_image = gfx::DecodeJpeg(m_data);
    // The stream is not needed once the pixels exist.
    m_data.clear();
    m_data.shrink_to_fit();
}

bool TJPEGImage::Opaque() const
{
    return m_decoded && m_image.errorCode == 0 && m_image.decodedRows == m_image.pixels.Height() && !m_image.pixels.Empty();
}

void TJPEGImage::Draw(gfx::Canvas& canvas, gfx::Rect dest)
{
    if (m_decoded) {
        // A fault was reported at the first drawing; later drawings show what was decoded.
        canvas.StretchBitmap(m_image.pixels, dest, m_image.decodedRows);
        return;
    }
    Decode();
    if (!m_image.pixels.Empty() && !dest.Empty())
        canvas.StretchBitmap(m_image.pixels, dest, m_image.decodedRows);
    if (m_image.errorCode != 0)
        throw EJPEG(JpegErrorMessage(m_image.errorCode));
}

}
