#include "gfx/large_page_allocator.h"

#include <cstdint>

#include <sys/mman.h>

namespace gfx {

namespace {

constexpr std::size_t kLargePage = std::size_t { 2 } << 20;
// The smallest page size: a mapping starts at a multiple of it.
constexpr std::size_t kPage = 4096;

std::size_t Mapped(std::size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}

void* AllocateLargeBlock(std::size_t bytes, std::size_t startInPage)
{
    if (bytes < kLargePage)
        return ::operator new(bytes);
    const std::size_t start = startInPage % kPage;
    void* memory = ::mmap(nullptr, Mapped(start + bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: without large pages the memory works all the same.
    (void)::madvise(memory, Mapped(start + bytes), MADV_HUGEPAGE);
    return static_cast<char*>(memory) + start;
}

void FreeLargeBlock(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kLargePage) {
        ::operator delete(memory);
        return;
    }
    const std::size_t start = reinterpret_cast<std::uintptr_t>(memory) % kPage;
    ::munmap(static_cast<char*>(memory) - start, Mapped(start + bytes));
}

}
