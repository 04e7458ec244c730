#pragma once
// Small memory blocks kept on per-thread free lists by size class, for objects that come and go
// all the time (routine frames and states, the physics library's shapes and tree nodes): once
// the pool holds as many blocks of a size as were ever in use at once, taking and giving them
// back costs no heap allocation. Blocks are 16-byte aligned; a block may be given back on any
// thread. Larger blocks, and every block in a sanitizer build (so that it still sees each use
// after release), come from the heap and go back to it.
#include <cstddef>
#include <new>

namespace engine::BlockPool {

/// Whether released blocks are kept for reuse (false in a sanitizer build).
bool Pooling();
void* Allocate(size_t size);
/// Gives back a block from Allocate (null is ignored).
void Release(void* block) noexcept;
/// The bytes that Allocate(size) gives: at least `size`, the whole size class for a pooled one.
size_t CapacityFor(size_t size);
/// The bytes a block from Allocate may use: CapacityFor the size it was asked for.
size_t Capacity(const void* block) noexcept;

/// A standard allocator over the pool, for std::allocate_shared and the like.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t count) { return static_cast<T*>(Allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t) noexcept { Release(block); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::BlockPool
