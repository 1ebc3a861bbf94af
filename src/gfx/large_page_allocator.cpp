#include "gfx/large_page_allocator.h"

#include <sys/mman.h>

namespace gfx {

namespace {

constexpr std::size_t kLargePage = std::size_t { 2 } << 20;

std::size_t Mapped(std::size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}

void* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes < kLargePage)
        return ::operator new(bytes);
    void* memory = ::mmap(nullptr, Mapped(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: without large pages the memory works all the same.
    (void)::madvise(memory, Mapped(bytes), MADV_HUGEPAGE);
    return memory;
}

void FreePixelMemory(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kLargePage)
        ::operator delete(memory);
    else
        ::munmap(memory, Mapped(bytes));
}

}
