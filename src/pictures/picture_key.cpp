#include "pictures/picture_key.h"

#include <xxhash.h>

namespace forms {

PictureKey KeyOf(std::span<const std::uint8_t> bytes)
{
    // XXH3 reads memory at close to copying speed, so a photograph of several megabytes costs
    // about a millisecond at each picture tick.
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    return { bytes.size(), hash.low64, hash.high64 };
}

}
