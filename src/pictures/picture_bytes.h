#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace forms {

// The bytes of a picture file, in memory of their own. A photo's file runs to tens of megabytes,
// and the system fills fresh memory one small page at a time, each time it is first touched: for
// 17 MB that is thousands of faults, a tenth of a second on a busy virtual machine, and the file
// is read on the loop's thread. So a large file's memory is asked for in large pages where the
// system has them (a few faults for the same bytes), and given back to the system when the bytes
// go; a small file's (a player picture of a few kilobytes) comes from the heap.
class PictureBytes {
public:
    PictureBytes() = default;
    // Room for `size` bytes, not yet written; throws std::bad_alloc when there is none.
    explicit PictureBytes(std::size_t size);
    ~PictureBytes();
    PictureBytes(PictureBytes&& other) noexcept;
    PictureBytes& operator=(PictureBytes&& other) noexcept;
    PictureBytes(const PictureBytes&) = delete;
    PictureBytes& operator=(const PictureBytes&) = delete;

    std::uint8_t* Data() { return m_data; }
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Keeps the first `size` bytes (no more than there is room for).
    void Shrink(std::size_t size);
    std::span<const std::uint8_t> Bytes() const { return { m_data, m_size }; }

private:
    void Release();

    std::uint8_t* m_data { nullptr };
    std::size_t m_size { 0 };
    std::size_t m_room { 0 }; // the bytes asked for, which Shrink leaves as they are
};

}
