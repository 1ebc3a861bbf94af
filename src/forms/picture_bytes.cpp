/*
 * Keeps a block of bytes in its own anonymous memory mapping, so releasing it gives the pages
 * straight back to the system. A move hands the mapping over and empties the source, so it is
 * unmapped once.
 */
#include "forms/picture_bytes.h"

#include <new>
#include <utility>

#include <sys/mman.h>

namespace forms {

namespace {

constexpr std::size_t kLargePage = 2u << 20;

}

PictureBytes::PictureBytes(std::size_t size)
    : m_size(size)
{
    if (size == 0)
        return;
    // Rounded up to whole 2 MiB units: 3 MiB maps 4 MiB, exactly 2 MiB stays 2 MiB.
    m_mapped = (size + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: without large pages the memory works all the same.
    (void)::madvise(memory, m_mapped, MADV_HUGEPAGE);
    m_data = static_cast<std::uint8_t*>(memory);
}

PictureBytes::~PictureBytes()
{
    Release();
}

PictureBytes::PictureBytes(PictureBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
{
}

PictureBytes& PictureBytes::operator=(PictureBytes&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void PictureBytes::Shrink(std::size_t size)
{
    // Only the size drops; m_mapped keeps the full length for munmap. A larger size is ignored.
    if (size < m_size)
        m_size = size;
}

void PictureBytes::Release()
{
    // Null after a move or for size zero.
    if (m_data)
        ::munmap(m_data, m_mapped);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

}
