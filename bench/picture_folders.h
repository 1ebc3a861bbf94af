#pragma once

#include <filesystem>
#include <map>
#include <utility>

// Folders holding one player picture "1.jpg" each, one folder per picture size, made the first
// time a size is asked for (a camera-sized picture takes a while to encode) in a private temporary
// folder that goes away with this object.
class PictureFolders {
public:
    PictureFolders() = default;
    ~PictureFolders();

    PictureFolders(const PictureFolders&) = delete;
    PictureFolders& operator=(const PictureFolders&) = delete;

    // The folder whose "1.jpg" is a photo-like picture of the given size. Throws on failure.
    const std::filesystem::path& FolderFor(int width, int height);

private:
    std::filesystem::path m_root;
    std::map<std::pair<int, int>, std::filesystem::path> m_folders;
};
