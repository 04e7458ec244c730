#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/Sanitizers.h"

namespace engine::BlockPool {
namespace {

constexpr bool kPooling = !AddressSanitizerBuild;

// Sizes up to 256 bytes in steps of 16, then powers of two up to 64 kB.
constexpr size_t kStep = 16;
constexpr int kSmallClasses = 16;
constexpr int kClasses = kSmallClasses + 8;
constexpr uint32_t kHeapBlock = UINT32_MAX;

/// Sits in the 16 bytes before each block; written once, when the block first comes from the
/// heap.
struct alignas(16) Header {
    uint32_t sizeClass;
    size_t capacity;
};
static_assert(sizeof(Header) == 16);

/// A free block's first bytes link it to the next one.
struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that a block given back during the program's exit never meets a
// destroyed list; what is on a list when a thread ends stays with the process.
thread_local FreeBlock* freeLists[kClasses] = {};

int ClassOf(size_t size) {
    if (size <= kStep * kSmallClasses) return size == 0 ? 0 : static_cast<int>((size - 1) / kStep);
    size_t capacity = kStep * kSmallClasses * 2;
    for (int sizeClass = kSmallClasses; sizeClass < kClasses; ++sizeClass, capacity *= 2)
        if (size <= capacity) return sizeClass;
    return -1;
}

size_t CapacityOf(int sizeClass) {
    if (sizeClass < kSmallClasses) return kStep * static_cast<size_t>(sizeClass + 1);
    return (kStep * kSmallClasses) << (sizeClass - kSmallClasses + 1);
}

// A heap block's capacity: aligned_alloc wants a multiple of the alignment, and what that rounds
// up is the block's to use.
size_t HeapCapacity(size_t size) {
    return (size + alignof(Header) - 1) / alignof(Header) * alignof(Header);
}

void* FromHeap(size_t capacity, uint32_t sizeClass) {
    // Asked for explicitly: malloc's own alignment is only 8 bytes on some platforms (wasm).
    auto* header = static_cast<Header*>(std::aligned_alloc(alignof(Header), sizeof(Header) + capacity));
    if (!header) throw std::bad_alloc();
    header->sizeClass = sizeClass;
    header->capacity = capacity;
    return header + 1;
}

}  // namespace

bool Pooling() {
    return kPooling;
}

void* Allocate(size_t size) {
    const int sizeClass = kPooling ? ClassOf(size) : -1;
    if (sizeClass < 0) return FromHeap(HeapCapacity(size), kHeapBlock);
    if (FreeBlock* block = freeLists[sizeClass]) {
        freeLists[sizeClass] = block->next;
        return block;
    }
    return FromHeap(CapacityOf(sizeClass), static_cast<uint32_t>(sizeClass));
}

void Release(void* block) noexcept {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->sizeClass == kHeapBlock) {
        std::free(header);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeLists[header->sizeClass];
    freeLists[header->sizeClass] = free;
}

size_t CapacityFor(size_t size) {
    const int sizeClass = kPooling ? ClassOf(size) : -1;
    return sizeClass < 0 ? HeapCapacity(size) : CapacityOf(sizeClass);
}

size_t Capacity(const void* block) noexcept {
    return (static_cast<const Header*>(block) - 1)->capacity;
}

}  // namespace engine::BlockPool
