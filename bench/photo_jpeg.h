#pragma once

#include <string>

// Writes a baseline JPEG (quality 90) that compresses about as a photograph does: a colour
// gradient under per-pixel noise. A picture of flat colour would decode far faster than a real
// one and make a large picture look cheap. `noise` is how far, at most, the noise moves a channel
// from the gradient. Throws std::runtime_error on failure.
void WritePhotoJpeg(const std::string& path, int width, int height, int noise = 24);
