/*
 * A short list searched from the front, ordered by when states were last remembered; finding one
 * does not move it.
 */
#include "pictures/picture_file_keys.h"

#include <algorithm>

namespace forms {

std::optional<PictureKey> PictureFileKeys::Find(const FileIdentity& file) const
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == file; });
    if (it == m_entries.end())
        return std::nullopt;
    return it->second;
}

void PictureFileKeys::Remember(const FileIdentity& file, const PictureKey& key)
{
    // Erased first, so that remembering a known state again evicts no other.
    std::erase_if(m_entries, [&](const auto& e) { return e.first == file; });
    if (m_entries.size() == kEntries)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), { file, key });
}

}
