/*
 * Moves the whole process into a new directory, then back, deleting it with its contents; because
 * the current directory is process-wide, overlapping objects must be destroyed in reverse order.
 */
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <cstdlib>
#include <unistd.h>

// A fresh temporary directory that is the current directory while the object lives.
class TempCurrentDir {
public:
    TempCurrentDir()
        : m_previous(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "snowfall-test-XXXXXX").string();
        // Replaces the X's in place, so pattern holds the real name only afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        std::filesystem::current_path(m_path);
    }
    ~TempCurrentDir()
    {
        // Leaves the directory before deleting it.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_path);
    }
    TempCurrentDir(const TempCurrentDir&) = delete;
    TempCurrentDir& operator=(const TempCurrentDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
