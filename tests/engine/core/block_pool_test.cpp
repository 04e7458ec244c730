#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/ScratchVector.h"

namespace engine {
namespace {

TEST(BlockPool, BlocksAreAlignedUsableAndReusedBySizeClass) {
    // Sizes across the small steps, the power-of-two classes and past the largest class.
    const size_t sizes[] = {0, 1, 16, 17, 200, 256, 257, 1000, 4096, 65536, 65537, 300000};
    for (size_t size : sizes) {
        void* block = BlockPool::Allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
        // The whole capacity is the block's to use.
        EXPECT_EQ(BlockPool::Capacity(block), BlockPool::CapacityFor(size)) << size;
        EXPECT_GE(BlockPool::Capacity(block), size) << size;
        std::memset(block, 0xab, BlockPool::Capacity(block));
        BlockPool::Release(block);
        void* again = BlockPool::Allocate(size);
        // A pooled size class hands the released block out again; the largest go to the heap.
        if (BlockPool::Pooling() && size <= 65536) {
            EXPECT_EQ(again, block) << size;
        }
        BlockPool::Release(again);
    }
    BlockPool::Release(nullptr);
}

TEST(BlockPool, LiveBlocksNeverOverlapAndMayBeReleasedOnAnotherThread) {
    std::vector<void*> blocks;
    std::set<void*> distinct;
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(BlockPool::Allocate(48));
        distinct.insert(blocks.back());
        std::memset(blocks.back(), i, 48);
    }
    EXPECT_EQ(distinct.size(), blocks.size());
    std::thread([&] {
        for (void* block : blocks)
            BlockPool::Release(block);
    }).join();

    // Through the standard allocator interface, as shared states are made.
    auto shared = std::allocate_shared<std::vector<int>>(BlockPool::Allocator<std::vector<int>>(), 3, 7);
    EXPECT_EQ(shared->size(), 3u);
    EXPECT_EQ((*shared)[2], 7);
}

TEST(ScratchVector, NestedLoansAreDistinctAndGiveBackTheirCapacity) {
    const int* outerData = nullptr;
    {
        ScratchVector<int> outer;
        EXPECT_TRUE(outer->empty());
        outer->assign(1000, 1);
        outerData = outer->data();
        ScratchVector<int> inner;
        EXPECT_TRUE(inner->empty());
        inner->push_back(2);
        EXPECT_NE(inner->data(), outer->data());
        EXPECT_EQ(outer->size(), 1000u);
    }
    // The next loan is empty but keeps storage grown before: a frame's snapshot does not
    // allocate again.
    ScratchVector<int> again;
    ScratchVector<int> second;
    EXPECT_TRUE(again->empty());
    EXPECT_TRUE(second->empty());
    const bool reused = again->capacity() >= 1000 || second->capacity() >= 1000;
    EXPECT_TRUE(reused);
    EXPECT_TRUE(again->data() == outerData || second->data() == outerData);
}

}  // namespace
}  // namespace engine
