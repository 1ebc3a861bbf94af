#include "pictures/picture_file_watch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace forms {

namespace {

// Any open of the file (a writer has to open it first), and whatever changes its bytes, its
// attributes or its links.
constexpr std::uint32_t kFileEvents = IN_OPEN | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// Whatever may give a name of the directory another file.
constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// File systems whose every change goes through this machine's kernel, which reports it. A network
// or FUSE file system is changed by other hosts and processes that the kernel does not hear of.
bool OnLocalFileSystem(int fd)
{
    struct statfs fs { };
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (fs.f_type) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

}

PictureFileWatch::PictureFileWatch()
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

PictureFileWatch::~PictureFileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<FileIdentity> PictureFileWatch::Unchanged(const std::string& name)
{
    if (!Armed(name))
        return std::nullopt;
    std::optional<std::vector<Event>> events = PendingEvents();
    if (!events) {
        Disarm([](const Entry&) { return true; });
        return std::nullopt;
    }
    for (const Event& event : *events)
        Apply(event);
    auto entry = std::find_if(m_armed.begin(), m_armed.end(), [&](const Entry& e) { return e.name == name; });
    if (entry == m_armed.end())
        return std::nullopt;
    return entry->identity;
}

void PictureFileWatch::Arm(const std::string& name, const PictureFile& file)
{
    if (m_fd < 0 || name.find('/') != std::string::npos || !file.Leased() || !OnLocalFileSystem(file.Descriptor()))
        return;
    // The directory is watched before the name is looked up, so that whatever gives the name
    // another file after the lookup is reported.
    if (m_directory < 0)
        m_directory = ::inotify_add_watch(m_fd, ".", IN_ONLYDIR | kNameEvents);
    struct stat link { };
    if (m_directory < 0 || ::lstat(name.c_str(), &link) != 0 || S_ISLNK(link.st_mode)
        || static_cast<std::uint64_t>(link.st_dev) != file.Identity().device || static_cast<std::uint64_t>(link.st_ino) != file.Identity().inode)
        return;
    const int watch = ::inotify_add_watch(m_fd, name.c_str(), IN_DONT_FOLLOW | kFileEvents);
    if (watch < 0)
        return;

    // Armed at once, so that whatever the system reported meanwhile disarms it as any name.
    const auto previous = std::find_if(m_armed.begin(), m_armed.end(), [&](const Entry& e) { return e.name == name; });
    if (previous == m_armed.end()) {
        m_armed.push_back({ name, file.Identity(), watch });
    } else {
        const int previousWatch = std::exchange(previous->watch, watch);
        previous->identity = file.Identity();
        RemoveWatchIfUnused(previousWatch);
    }
    std::optional<std::vector<Event>> events = PendingEvents();
    if (events) {
        for (const Event& event : *events) {
            // What happened to the file itself since it was opened (this look's own open among it)
            // is told by its lease and its identity, checked below.
            if (event.watch == watch && !(event.mask & IN_IGNORED))
                continue;
            Apply(event);
        }
    }
    const bool unchanged = events && Armed(name) && file.UnchangedSinceOpened();
    // The names of the file that stay armed are those armed with the state found now.
    Disarm([&](const Entry& e) { return e.watch == watch && (!unchanged || !(e.identity == file.Identity())); });
}

bool PictureFileWatch::Armed(const std::string& name) const
{
    return std::any_of(m_armed.begin(), m_armed.end(), [&](const Entry& e) { return e.name == name; });
}

std::optional<std::vector<PictureFileWatch::Event>> PictureFileWatch::PendingEvents() const
{
    std::vector<Event> events;
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return events;
        if (got <= 0)
            return std::nullopt;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            struct inotify_event event { };
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            events.push_back({ event.wd, event.mask, std::string(name, ::strnlen(name, event.len)) });
            at += sizeof event + event.len;
        }
    }
}

bool PictureFileWatch::Concerns(const Event& event, const Entry& entry) const
{
    if (event.mask & IN_Q_OVERFLOW)
        return true; // events were lost
    if (event.watch == m_directory)
        return event.name.empty() || event.name == entry.name; // the directory's watch ended, or this name changed
    return event.watch == entry.watch;
}

void PictureFileWatch::Apply(const Event& event)
{
    Disarm([&](const Entry& e) { return Concerns(event, e); });
    if (event.watch == m_directory && (event.mask & IN_IGNORED))
        m_directory = -1;
}

void PictureFileWatch::Disarm(const std::function<bool(const Entry&)>& drop)
{
    std::vector<int> watches;
    std::erase_if(m_armed, [&](const Entry& e) {
        if (!drop(e))
            return false;
        watches.push_back(e.watch);
        return true;
    });
    for (int watch : watches)
        RemoveWatchIfUnused(watch);
}

void PictureFileWatch::RemoveWatchIfUnused(int watch)
{
    if (std::none_of(m_armed.begin(), m_armed.end(), [&](const Entry& e) { return e.watch == watch; }))
        // Fails, as it may, when the system has ended the watch itself (the file was deleted).
        (void)::inotify_rm_watch(m_fd, watch);
}

}
