#pragma once

#include "pictures/picture_file.h"

#include <string>
#include <vector>

namespace forms {

// Without a read lease nothing tells whether another program still has a picture file open for
// writing: a photo copied over by `cp`, saved by an editor or written over a slow network is
// complete only once its writer is done. So a state of such a file (its identity: size and times
// to the nanosecond) is trusted only once consecutive looks at its name found it unchanged. This
// counts, for each name, the looks in a row that found its current state.
class UnleasedFileLooks {
public:
    // Counts a look that found `name` in the state `identity`, and returns how many looks in a row
    // found that state, this one included (1 for a state not seen at the name's previous look).
    int Look(const std::string& name, const FileIdentity& identity);
    // The next look at `name` counts as its first.
    void Forget(const std::string& name);

private:
    struct Entry {
        std::string name;
        FileIdentity identity;
        int looks;
    };
    std::vector<Entry> m_entries;
};

}
