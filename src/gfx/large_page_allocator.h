#pragma once

#include <cstddef>
#include <new>

namespace gfx {

// Memory for pixel blocks. A block of a screen's size is asked for in large pages where the
// system has them: a frame's damage is a few rows of many small rectangles spread over the whole
// block, and with small pages nearly every row is a page of its own, whose address the processor
// has to look up again after each sleep.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory, std::size_t bytes) noexcept;

template <class T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept { }

    T* allocate(std::size_t count) { return static_cast<T*>(AllocatePixelMemory(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { FreePixelMemory(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

}
