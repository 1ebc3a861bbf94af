#pragma once

#include <cstddef>

namespace forms {

// What loading one picture file may take: the file's bytes and the codec's work together stay
// within the memory budget, and a larger file is refused before it is read. The file limit is
// set by time rather than memory: a larger photograph takes longer than a tenth of a second to
// decode on a small machine, even at a reduced scale.
inline constexpr std::size_t kPictureMemoryBudget = 64u << 20;
inline constexpr std::size_t kMaxPictureFileBytes = 24u << 20;

}
