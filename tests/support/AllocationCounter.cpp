/*
 * Tallies heap allocations in two process-wide counters by replacing the global operator new and,
 * when HUNTFIELD_COUNT_MALLOC is set, the C allocation functions too. A plain or array new raises
 * both counters, while a direct malloc raises only the general one. Releases are not counted, so
 * readers compare two readings to measure a stretch of code.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/Sanitizers.h"

#if defined(__GLIBC__) && !defined(HUNTFIELD_ADDRESS_SANITIZER)
#define HUNTFIELD_COUNT_MALLOC 1
// The C library's allocator under its own names; the program's definitions below take the
// place of the public ones for every library loaded with it.
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* pointer, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void __libc_free(void* pointer) noexcept;
}
#endif

namespace testing_support {
namespace {

// Constant-initialized, so both counters are ready before any static constructor allocates.
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> operatorNewCalls{0};

void CountAllocation() {
    // Relaxed order is enough: the increments stay atomic, and no other data is published through
    // the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// A zero-byte request becomes one byte, so a null result can only mean failure and is thrown as
// bad_alloc.
void* CountedNew(std::size_t size) {
    operatorNewCalls.fetch_add(1, std::memory_order_relaxed);
    CountAllocation();
#ifdef HUNTFIELD_COUNT_MALLOC
    void* p = __libc_malloc(size ? size : 1);  // past the malloc wrapper: counted once
#else
    void* p = std::malloc(size ? size : 1);
#endif
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

bool CountsEveryAllocation() {
#ifdef HUNTFIELD_COUNT_MALLOC
    return true;
#else
    return false;
#endif
}

uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

uint64_t OperatorNewCount() {
    return operatorNewCalls.load(std::memory_order_relaxed);
}

}  // namespace testing_support

void* operator new(std::size_t size) {
    return testing_support::CountedNew(size);
}
void* operator new[](std::size_t size) {
    return testing_support::CountedNew(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#ifdef HUNTFIELD_COUNT_MALLOC
extern "C" {

// Calls the library's own name, since calling malloc here would recurse. The call is counted
// before its outcome is known, so failures count too.
void* malloc(size_t size) noexcept {
    testing_support::CountAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    testing_support::CountAllocation();
    return __libc_calloc(count, size);
}

// Each call counts as one allocation, even if the block is resized in place.
void* realloc(void* pointer, size_t size) noexcept {
    testing_support::CountAllocation();
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept {
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size) noexcept {
    testing_support::CountAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    testing_support::CountAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
    // An alignment of 24 is a multiple of 8 but fails the power-of-two test, as 24 & 23 is 16.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    testing_support::CountAllocation();
    void* pointer = __libc_memalign(alignment, size);
    // Null for a zero size counts as success; on ENOMEM `*result` is left untouched.
    if (!pointer && size != 0) return ENOMEM;
    *result = pointer;
    return 0;
}
}
#endif
