#pragma once

#include "pictures/picture_file.h"
#include "pictures/picture_key.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace forms {

// The keys of the bytes last read from the most recent file states, so that a file whose identity
// and times have not changed since it was read need not be read again.
class PictureFileKeys {
public:
    static constexpr std::size_t kEntries = 8;

    std::optional<PictureKey> Find(const FileIdentity& file) const;
    void Remember(const FileIdentity& file, const PictureKey& key);

private:
    std::vector<std::pair<FileIdentity, PictureKey>> m_entries; // most recent first
};

}
