// The program's operator new and delete: malloc and free, with a count of the allocations. The
// benchmarks run on one thread; the count is atomic anyway, as the library may start others.

#include "AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#include <unistd.h>
#define JELLOMIX_HAS_BACKTRACE 1
#endif

namespace {

std::atomic<std::uint64_t> allocations{0};
/// While set, each allocation writes where it was made to the standard error.
std::atomic<bool> tracing{false};

void Count(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // Taken off while writing: the first backtrace loads the unwinder, which allocates.
    if (tracing.load(std::memory_order_relaxed)) {
        tracing.store(false, std::memory_order_relaxed);
        std::fprintf(stderr, "allocation of %zu bytes at:\n", size);
#ifdef JELLOMIX_HAS_BACKTRACE
        void* frames[48];
        const int depth = backtrace(frames, 48);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
#endif
        tracing.store(true, std::memory_order_relaxed);
    }
}

void* Allocate(std::size_t size)
{
    Count(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    Count(size);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

namespace Cordelo::BenchSupport {

std::uint64_t AllocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on)
{
    tracing.store(on, std::memory_order_relaxed);
}

} // namespace Cordelo::BenchSupport

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
