#pragma once

#include <cstdint>
#include <string>

// How a photo-like picture is encoded, as cameras, web optimisers and desktops write them.
struct PhotoOptions {
    int noise { 24 };           // how far, at most, the noise moves a channel from the gradient
    bool progressive { false }; // the codec's usual progression: ten scans for colour
    bool arithmetic { false };  // arithmetic coding instead of Huffman
    bool fullChroma { false };  // 4:4:4: colour at full resolution, as wallpapers often are
    // A tint mixed half and half into the gradient (0xRRGGBB), or none.
    std::uint32_t tint { 0 };
    bool tinted { false };
};

// Writes a JPEG (quality 90) that compresses about as a photograph does: a colour gradient under
// per-pixel noise. A picture of flat colour would decode far faster than a real one and make a
// large picture look cheap. Throws std::runtime_error on failure.
void WritePhotoJpeg(const std::string& path, int width, int height, const PhotoOptions& options = {});
inline void WritePhotoJpeg(const std::string& path, int width, int height, int noise)
{
    WritePhotoJpeg(path, width, height, PhotoOptions { .noise = noise });
}
