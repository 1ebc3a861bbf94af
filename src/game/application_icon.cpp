/*
 * Copies the embedded icon bytes row by row into a 32 x 32 bitmap, which keeps its zero fill
 * unless exactly 4096 bytes are there.
 */
#include "game/application_icon.h"

#include "game/embedded_pictures.h"

#include <cstring>

namespace Unit15 {

gfx::Bitmap ApplicationIcon()
{
    constexpr int kSize = 32;
    std::span<const std::uint8_t> bytes = embedded::icon_rgba();
    gfx::Bitmap icon(kSize, kSize);
    if (bytes.size() == static_cast<std::size_t>(kSize * kSize * 4)) {
        for (int y = 0; y < kSize; ++y)
            std::memcpy(icon.Row(y), bytes.data() + static_cast<std::size_t>(y) * kSize * 4, kSize * 4);
    }
    return icon;
}

}
