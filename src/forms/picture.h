#pragma once

#include "forms/graphic.h"
#include "forms/picture_cache.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

// Holds one graphic at a time. Loading from a file picks the graphic's kind by the file name's
// extension; a failed load leaves the picture as it was.
class TPicture {
public:
    TGraphic* Graphic() const { return m_graphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }

    // `fileName` is used exactly as given, relative to the current directory. The file is read
    // at every load; bytes equal to those of the picture held change nothing, and bytes that
    // decoded without a fault before are not decoded again.
    void LoadFromFile(const std::string& fileName);

    // Called after the graphic was replaced.
    std::function<void()> OnChange;

private:
    std::unique_ptr<TGraphic> m_graphic;
    PictureCache m_decodedPictures;
};

}
