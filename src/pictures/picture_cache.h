#pragma once

#include "pictures/decoded_jpeg.h"
#include "pictures/picture_key.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace forms {

// The last few pictures that were decoded without a fault, by the bytes they came from, so that
// loading the same bytes again needs no decoding. Three entries cover the game's pictures: the
// frame pictures 1.jpg and 2.jpg and the hit picture 3.jpg that alternates with them after hits.
class PictureCache {
public:
    static constexpr std::size_t kEntries = 3;

    // The picture decoded from these bytes, or null; a hit counts as the most recent use.
    std::shared_ptr<const DecodedJpeg> Find(const PictureKey& key);
    bool Contains(const PictureKey& key) const;
    // Keeps a picture, dropping the one used least recently when the cache is full.
    void Add(const PictureKey& key, std::shared_ptr<const DecodedJpeg> picture);

private:
    using Entry = std::pair<PictureKey, std::shared_ptr<const DecodedJpeg>>;
    std::vector<Entry> m_entries; // most recently used first
};

}
