/*
 * Owns one block from AllocateLargeBlock; a move hands it over and leaves the source empty, so it
 * is freed once.
 */
#include "pictures/picture_bytes.h"

#include "gfx/large_page_allocator.h"

#include <utility>

namespace forms {

PictureBytes::PictureBytes(std::size_t size)
    : m_size(size)
    , m_room(size)
{
    if (size != 0)
        m_data = static_cast<std::uint8_t*>(gfx::AllocateLargeBlock(size));
}

PictureBytes::~PictureBytes()
{
    Release();
}

PictureBytes::PictureBytes(PictureBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_room(std::exchange(other.m_room, 0))
{
}

PictureBytes& PictureBytes::operator=(PictureBytes&& other) noexcept
{
    // On self-assignment, Release would free the very block to be kept.
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_room = std::exchange(other.m_room, 0);
    }
    return *this;
}

void PictureBytes::Shrink(std::size_t size)
{
    // m_room keeps the size asked for, since FreeLargeBlock chooses heap or unmapping by it: 3 MiB
    // shrunk to 1 KiB must still be unmapped.
    if (size < m_size)
        m_size = size;
}

void PictureBytes::Release()
{
    if (m_data)
        gfx::FreeLargeBlock(m_data, m_room);
    m_data = nullptr;
    m_size = 0;
    m_room = 0;
}

}
