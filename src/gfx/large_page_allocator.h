#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace gfx {

// Memory for blocks of megabytes: a screen's pixels, a photo's file. A block of 2 MiB or more is
// mapped in large pages where the system has them: a frame's damage is a few rows of many small
// rectangles spread over the whole block, and with small pages nearly every row is a page of its
// own, whose address the processor has to look up again after each sleep; and fresh memory is
// filled one page at a time, when first touched. A smaller block comes from the heap, since a
// large page is cleared whole even for a few bytes.
//
// A mapped block starts `startInPage` bytes (less than a page) into its mapping.
void* AllocateLargeBlock(std::size_t bytes, std::size_t startInPage = 0);
// Gives back a block from AllocateLargeBlock, of the size it was asked for with.
void FreeLargeBlock(void* memory, std::size_t bytes) noexcept;

// What a block of pixels is used for, which sets where it starts in its page. Rows copied from
// one block to another that lie at the same place in their pages are copied much more slowly: the
// processor holds back each load of a row after a store to the same place in a page, until it has
// compared the whole addresses. Background rows are copied into the frame for every flake that
// moves, and the frame into the window system's shared memory (which starts at a page's start)
// where the window's pixels have another format.
enum class PixelRole {
    Picture,     // decoded or scaled pictures: three quarters of a page in
    PaintTarget, // frames painted into: a quarter of a page in
};

template<class T>
struct LargePageAllocator {
    using value_type = T;
    // The role goes with the pixels: a block moved or copied into another keeps its place.
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    LargePageAllocator() = default;
    explicit LargePageAllocator(PixelRole r) noexcept
        : role(r)
    {
    }
    template<class U>
    LargePageAllocator(const LargePageAllocator<U>& other) noexcept
        : role(other.role)
    {
    }

    T* allocate(std::size_t count)
    {
        constexpr std::size_t quarterPage = 1024;
        return static_cast<T*>(AllocateLargeBlock(count * sizeof(T), role == PixelRole::Picture ? 3 * quarterPage : quarterPage));
    }
    void deallocate(T* memory, std::size_t count) noexcept { FreeLargeBlock(memory, count * sizeof(T)); }

    // Any allocator frees any block: a block's start is found from its address.
    template<class U>
    bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }

    PixelRole role { PixelRole::Picture };
};

}
