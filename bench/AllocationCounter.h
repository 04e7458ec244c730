#pragma once
// Counts the process's heap allocations, so that a benchmark can report how many a frame makes.
// Every allocation goes through malloc and its kin (operator new, Bullet's and SQLite's
// allocators too), and those are replaced in this program by counting wrappers of the C
// library's own. A sanitizer build keeps the sanitizer's allocator and counts nothing.
#include <cstdint>

namespace bench {

/// Whether AllocationCount() counts (false in a sanitizer build).
bool CountingAllocations();
/// Heap allocations (malloc, calloc, realloc, aligned allocations) made since the start.
uint64_t AllocationCount();

}  // namespace bench
