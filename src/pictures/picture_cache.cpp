/*
 * Keeps the entries in order of use in a vector, so that the last is the one to drop.
 */
#include "pictures/picture_cache.h"

#include <algorithm>

namespace forms {

std::shared_ptr<const DecodedJpeg> PictureCache::Find(const PictureKey& key)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
    if (it == m_entries.end())
        return nullptr;
    // The entries before the hit move back one place in order: a hit on C turns A, B, C into C, A,
    // B.
    std::rotate(m_entries.begin(), it, it + 1);
    return m_entries.front().second;
}

bool PictureCache::Contains(const PictureKey& key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
}

void PictureCache::Add(const PictureKey& key, std::shared_ptr<const DecodedJpeg> picture)
{
    if (Find(key)) {
        // Find has just moved this key's entry to the front.
        m_entries.front().second = std::move(picture);
        return;
    }
    if (m_entries.size() == kEntries)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), { key, std::move(picture) });
}

}
