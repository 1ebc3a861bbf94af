/*
 * Holds one entry for each name, from its first look until Forget, with a run count that restarts
 * at 1 whenever the identity differs.
 */
#include "pictures/unleased_file_looks.h"

#include <algorithm>

namespace forms {

int UnleasedFileLooks::Look(const std::string& name, const FileIdentity& identity)
{
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
    if (entry == m_entries.end()) {
        m_entries.push_back({ name, identity, 1 });
        return 1;
    }
    // Only the latest state is kept: looks finding A, A, B, A return 1, 2, 1, 1.
    if (!(entry->identity == identity)) {
        entry->identity = identity;
        entry->looks = 1;
        return 1;
    }
    // Saturates: a state seen for years still counts as seen often enough.
    entry->looks = std::min(entry->looks + 1, 1 << 20);
    return entry->looks;
}

void UnleasedFileLooks::Forget(const std::string& name)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.name == name; });
}

}
