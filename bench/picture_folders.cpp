/*
 * Keeps one generated picture per exact width and height: the first request for a size writes the
 * file and records its folder, later ones return the record, and destruction removes the whole
 * tree.
 */
#include "picture_folders.h"

#include "photo_jpeg.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

PictureFolders::~PictureFolders()
{
    if (m_root.empty())
        return;
    // Leaving the folder behind is harmless, and a destructor has no one to report to.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

const std::filesystem::path& PictureFolders::FolderFor(int width, int height)
{
    auto found = m_folders.find({ width, height });
    if (found != m_folders.end())
        return found->second;

    if (m_root.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "snowfall-bench.XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds
        // the real path.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        m_root = pattern;
    }
    std::filesystem::path folder = m_root / (std::to_string(width) + "x" + std::to_string(height));
    std::filesystem::create_directory(folder);
    WritePhotoJpeg((folder / "1.jpg").string(), width, height);
    // Recorded only once the picture is written, so a failed encoding is never returned as a
    // finished folder. Later insertions leave the returned reference valid.
    return m_folders.emplace(std::pair { width, height }, folder).first->second;
}
