#include "forms/picture.h"

#include "forms/exception.h"
#include "forms/jpeg_image.h"
#include "forms/picture_file.h"

#include <algorithm>
#include <cctype>

namespace forms {

namespace {

std::string LowerExtension(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of('/');
    std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    // The picture given up is kept for its bytes if it was decoded without a fault.
    if (const auto* outgoing = dynamic_cast<const TJPEGImage*>(m_graphic.get()); outgoing && outgoing->Key()) {
        if (auto decoded = outgoing->Decoded())
            m_decodedPictures.Add(*outgoing->Key(), std::move(decoded));
    }
    m_graphic = std::move(graphic);
    if (OnChange)
        OnChange();
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    std::string ext = LowerExtension(fileName);
    if (ext != "jpg" && ext != "jpeg")
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    std::vector<std::uint8_t> data = ReadPictureFile(fileName);
    const PictureKey key = KeyOf(data);
    // The same bytes as the picture held: nothing to parse, decode or redraw. A picture whose
    // decoding failed is loaded again instead, so that the fault is reported again.
    if (const auto* held = dynamic_cast<const TJPEGImage*>(m_graphic.get()); held && held->Key() == key && !held->Failed())
        return;
    if (auto decoded = m_decodedPictures.Find(key)) {
        SetGraphic(std::make_unique<TJPEGImage>(key, std::move(decoded)));
        return;
    }
    SetGraphic(std::make_unique<TJPEGImage>(std::move(data), key));
}

}
