#pragma once
// Storage for a record's long arrays (samples, time axis, summaries).
//
// A long record's arrays are hundreds of megabytes that the reader writes
// once. Taken from the general heap, every fresh 4 KB page costs a fault on
// first touch, and the arrays are zero-filled before the reader overwrites
// them; after a record is replaced the heap may keep the memory. So blocks
// from kLargeSampleBlock bytes up are mapped on their own: 2 MB-aligned,
// marked for huge pages where the kernel offers them, zero from the kernel
// without a pass of ours, and given back to the system when freed. Smaller
// blocks come from the heap, aligned to a 64-byte line.

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelvor::record {

inline constexpr std::size_t kLargeSampleBlock = std::size_t{1} << 20;

// At least `bytes`, starting on a 64-byte line; throws std::bad_alloc.
void* allocateSampleBlock(std::size_t bytes);
// `bytes` as given to allocateSampleBlock.
void freeSampleBlock(void* block, std::size_t bytes) noexcept;
// Gives the heap's free pages back to the system, those of every thread's
// arena: called when a record's summaries have gone, which the worker
// threads built in arenas of their own.
void returnFreedMemory() noexcept;
// Whether a fresh block of `bytes` reads as zero without being written.
inline bool sampleBlockComesZeroed(std::size_t bytes)
{
#if defined(__linux__)
    return bytes >= kLargeSampleBlock; // mapped on their own, zero from the kernel
#else
    (void)bytes;
    return false;
#endif
}

// Takes its storage from the sample blocks, and default-initialises what a
// vector makes without a value, so that numbers about to be overwritten are
// not zeroed first.
template <typename T>
struct SampleAllocator
{
    using value_type = T;

    SampleAllocator() = default;
    template <typename U>
    SampleAllocator(const SampleAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateSampleBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { freeSampleBlock(p, n * sizeof(T)); }
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T, typename U>
bool operator==(const SampleAllocator<T>&, const SampleAllocator<U>&) noexcept
{
    return true;
}

template <typename T>
using SampleVector = std::vector<T, SampleAllocator<T>>;

// `count` elements, all zero, in storage of its own: a large block is not
// written at all (its pages are the kernel's zero pages until touched).
template <typename T>
SampleVector<T> zeroedSamples(std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    SampleVector<T> v;
    v.reserve(count); // exactly count: a fresh block
    v.resize(count);  // default-initialised: nothing written
    if (!sampleBlockComesZeroed(count * sizeof(T)))
        std::fill(v.begin(), v.end(), T{});
    return v;
}

// Milliseconds from time zero, per sample (element 0 unused).
using TimeAxis = SampleVector<float>;

} // namespace quelvor::record
