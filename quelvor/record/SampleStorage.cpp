#include "quelvor/record/SampleStorage.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quelvor::record {

namespace {

constexpr std::align_val_t kLine{64};
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* allocateSampleBlock(std::size_t bytes)
{
#if defined(__linux__)
    if (sampleBlockComesZeroed(bytes)) {
        const std::size_t size = mappedSize(bytes);
        // Mapped one huge page longer, then trimmed to a 2 MB-aligned block,
        // so that every page of it can be a huge one.
        const std::size_t span = size + kHugePage;
        void* mapped =
            ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        const std::size_t tail = (start + span) - (aligned + size);
        if (tail > 0)
            ::munmap(reinterpret_cast<void*>(aligned + size), tail);
        auto* block = reinterpret_cast<void*>(aligned);
        // Only advice: where the kernel has no huge pages the block stays in
        // small ones.
        ::madvise(block, size, MADV_HUGEPAGE);
        return block;
    }
#endif
    return ::operator new(bytes == 0 ? 1 : bytes, kLine);
}

void freeSampleBlock(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
#if defined(__linux__)
    if (sampleBlockComesZeroed(bytes)) {
        ::munmap(block, mappedSize(bytes));
        return;
    }
#endif
    ::operator delete(block, kLine);
}

void returnFreedMemory() noexcept
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace quelvor::record
