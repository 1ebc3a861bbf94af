#include "gfx/large_page_allocator.h"

#include <atomic>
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

// Where in its first page a block starts: 1, 2 or 3 quarters of a page in, in turn. Rows of the
// same width in two blocks that start at the same place in their pages (as every mapping does,
// and the window system's shared frame) lie at the same place in their pages too, and copying
// rows from one to the other is then much slower: the processor holds back each load from one
// block after a store to the same place in a page of the other, until it has compared the whole
// addresses. Background rows are copied into the frame for every flake that moves.
std::size_t NextStart()
{
    static std::atomic<unsigned> next { 0 };
    return (1 + next.fetch_add(1, std::memory_order_relaxed) % 3) * (kPage / 4);
}

}

void* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes < kLargePage)
        return ::operator new(bytes);
    const std::size_t start = NextStart();
    void* memory = ::mmap(nullptr, Mapped(start + bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: without large pages the memory works all the same.
    (void)::madvise(memory, Mapped(start + bytes), MADV_HUGEPAGE);
    return static_cast<char*>(memory) + start;
}

void FreePixelMemory(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kLargePage) {
        ::operator delete(memory);
        return;
    }
    const std::size_t start = reinterpret_cast<std::uintptr_t>(memory) % kPage;
    ::munmap(static_cast<char*>(memory) - start, Mapped(start + bytes));
}

}
