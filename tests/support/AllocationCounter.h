#pragma once
// Counts the process's heap allocations, for the tests that show a path allocates nothing and the
// benchmarks that report how many a frame makes. The program's operator new is replaced by a
// counting one everywhere. Where the C library is glibc and no sanitizer runs, malloc and its kin
// are replaced as well, by counting wrappers of the C library's own, so that every allocation is
// counted (Bullet's, SQLite's and the sound library's too); a sanitizer build keeps the
// sanitizer's allocator, and the browser build has no C library allocator to wrap.
#include <cstdint>

namespace testing_support {

/// Whether AllocationCount() counts every heap allocation, not only operator new's.
bool CountsEveryAllocation();
/// Heap allocations counted since the start: every one where CountsEveryAllocation(), else the
/// operator new calls.
uint64_t AllocationCount();
/// The operator new calls since the start: the C++ allocations, without a C library's own.
uint64_t OperatorNewCount();

/// The operator new calls made while it lives, on every thread.
class AllocationCounter {
public:
    AllocationCounter() : _start(OperatorNewCount()) {}
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    uint64_t Count() const { return OperatorNewCount() - _start; }

private:
    uint64_t _start;
};

}  // namespace testing_support
