#pragma once

#include "pictures/picture_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// Tells, without opening a picture file, that nothing has happened to it since a clean look, so
// that a picture tick over unchanged files makes one system call a file: a read of an inotify
// descriptor that finds nothing.
//
// After a clean look a name is "armed" with the file's identity. The system then reports every
// open of the file (a writer's first of all, through any of its names), every write to it and
// every change of its attributes, and every name created, deleted or moved in the current
// directory; whatever concerns an armed name disarms it, and its next load takes the full look
// again. Names are those of the current directory as it was when the watch was made (the program
// does not change directory while it plays). Where the system has no inotify to give, nothing is
// ever armed and every load takes the full look.
class PictureFileWatch {
public:
    PictureFileWatch();
    ~PictureFileWatch();
    PictureFileWatch(const PictureFileWatch&) = delete;
    PictureFileWatch& operator=(const PictureFileWatch&) = delete;

    // The identity `name` was armed with, while nothing has happened to its file since. Reads
    // what the system reported (one system call when nothing came) when the name is armed.
    std::optional<FileIdentity> Unchanged(const std::string& name);

    // Arms `name` after a clean look through `file`, which is still open and holds its read lease,
    // when the file can be watched: a name in the current directory that is not a symbolic link,
    // on a file system whose changes are all made by this machine. Anything the system reported
    // meanwhile is taken into account, and the name is armed only if the lease is still held and
    // the file's identity is still the one the look found.
    void Arm(const std::string& name, const PictureFile& file);

private:
    struct Entry {
        std::string name;
        FileIdentity identity;
        int watch; // the watch of the file's inode
    };
    struct Event {
        int watch;
        std::uint32_t mask;
        std::string name; // in the directory, for the directory's events
    };

    bool Armed(const std::string& name) const;
    // Every event waiting, in order; nullopt when the descriptor cannot be read.
    std::optional<std::vector<Event>> PendingEvents() const;
    bool Concerns(const Event& event, const Entry& entry) const;
    void Apply(const Event& event);
    // Drops the entries `drop` picks, and the watches of files no entry is armed on any more.
    void Disarm(const std::function<bool(const Entry&)>& drop);
    void RemoveWatchIfUnused(int watch);

    int m_fd { -1 };
    int m_directory { -1 }; // the watch of the current directory's names, once a name was armed
    std::vector<Entry> m_armed;
};

}
