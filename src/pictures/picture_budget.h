#pragma once

#include <algorithm>
#include <cstddef>

namespace forms {

// What loading one picture file may take. A file larger than kMaxPictureFileBytes is refused
// before it is read. The codec's working memory is what the file's own data can justify: a
// progressive picture keeps all its coefficients (128 bytes per block of 8 x 8 samples), which
// for a real photograph comes to a few to a few dozen times its file's size, so a file may have
// kDecodeBytesPerFileByte times its size, and at least kMinDecodeMemory whatever it holds (enough
// for a million blocks: a smooth 24-megapixel or 4:4:4 wallpaper-sized picture compresses well). The
// file's bytes and the codec's work together stay within kPictureMemoryCeiling, so that a decode
// keeps the whole game well under 256 MiB.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;
inline constexpr std::size_t kMinDecodeMemory = 128u << 20;
inline constexpr std::size_t kDecodeBytesPerFileByte = 64;
inline constexpr std::size_t kPictureMemoryCeiling = 208u << 20;

// The codec's memory limit for a file of `fileBytes` bytes.
inline std::size_t DecodeMemoryFor(std::size_t fileBytes)
{
    const std::size_t justified = std::max(kMinDecodeMemory, kDecodeBytesPerFileByte * std::min(fileBytes, kMaxPictureFileBytes));
    return std::min(justified, kPictureMemoryCeiling - std::min(fileBytes, kPictureMemoryCeiling));
}

}
