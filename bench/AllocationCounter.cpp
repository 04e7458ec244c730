/*
 * Takes the place of the C allocation functions for the whole program: each wrapper except free()
 * adds one to a shared atomic counter, then passes the request to the C library's own entry point.
 * AllocationCount() reads that counter, so a stretch of work is measured as the difference of two
 * readings. In an address sanitizer build the wrappers are not compiled and the counter stays at
 * zero.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "engine/core/Sanitizers.h"

namespace bench {
namespace {
// Initialised at compile time, so allocations made by static constructors before main are counted
// too.
std::atomic<uint64_t> allocations{0};
}  // namespace

bool CountingAllocations() {
    return !engine::AddressSanitizerBuild;
}

uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace bench

#ifndef HUNTFIELD_ADDRESS_SANITIZER
// The C library's allocator under its own names; the program's definitions below take the
// place of the public ones for every library loaded with it.
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* pointer, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void __libc_free(void* pointer) noexcept;

namespace {
void Count() {
    // Relaxed order is enough: threads lose no increments, and no other data depends on the
    // counter.
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void* malloc(size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) noexcept {
    Count();
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept {
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
    // Rejected before Count(), so a bad request is not counted; 24 is a multiple of 8 but fails,
    // as 24 & 23 is 16.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer && size != 0) return ENOMEM;
    *result = pointer;
    return 0;
}
}
#endif
