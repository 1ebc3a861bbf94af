#pragma once

#include "pictures/picture_bytes.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace forms {

// Why a picture file was refused: it cannot be opened (missing, not a regular file, or open for
// writing by another program), or it is beyond the size limit and either not a JPEG file or one
// too large to hold. The component layer reports each as a failure of its own.
class PictureFileRefused : public std::runtime_error {
public:
    enum class Reason {
        CannotOpen,
        NotJpeg,
        TooLarge
    };

    PictureFileRefused(Reason reason, const std::string& fileName)
        : std::runtime_error("picture file " + fileName + " refused")
        , m_reason(reason)
        , m_fileName(fileName)
    {
    }

    Reason Why() const { return m_reason; }
    const std::string& FileName() const { return m_fileName; }

private:
    Reason m_reason;
    std::string m_fileName;
};

// What tells one state of a file from another without reading it: the file itself (device and
// inode) and its size and times, to the nanosecond. Any write changes the change time.
struct FileIdentity {
    std::uint64_t device { 0 };
    std::uint64_t inode { 0 };
    std::int64_t size { 0 };
    std::int64_t modifiedSec { 0 };
    std::int64_t modifiedNsec { 0 };
    std::int64_t changedSec { 0 };
    std::int64_t changedNsec { 0 };

    bool operator==(const FileIdentity&) const = default;
};

// An existing regular file opened for a picture, as the picture tick does four times a second.
// Opening throws EFOpenError ("Cannot open file <name>") when the file is missing, is not a
// regular file, or the read lease tells that another program has it open for writing. `fileName` is used exactly as given.
class PictureFile {
public:
    explicit PictureFile(const std::string& fileName);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    const FileIdentity& Identity() const { return m_identity; }
    // Whether the file's last change is long enough ago that its identity stands for its bytes:
    // a file changed twice within one step of the system's clock keeps its identity.
    bool Settled() const { return m_settled; }
    // Whether the file is under a read lease: no other program had it open for writing when it
    // was opened, and one that opens it for writing since has broken the lease.
    bool Leased() const { return m_leased; }
    // The open file's descriptor, for questions about the file beside its picture (which file
    // system holds it).
    int Descriptor() const { return m_fd; }
    // Whether the file is still under its read lease and its identity is still the one found when
    // it was opened: nothing has written to it since.
    bool UnchangedSinceOpened() const;

    // Reads the whole file. Under a read lease, throws EFOpenError when another program opens it
    // for writing while it is read; without one, returns nullopt when its size or times changed
    // while it was read (a writer is at work, and nothing says more). Throws EJPEG ("JPEG error
    // #52") for a file beyond the size limit that is not a JPEG file, and EOutOfMemory for one
    // that is.
    std::optional<PictureBytes> ReadWhole();

private:
    std::string m_fileName;
    int m_fd { -1 };
    bool m_leased { false };
    bool m_settled { false };
    FileIdentity m_identity;
};

}
