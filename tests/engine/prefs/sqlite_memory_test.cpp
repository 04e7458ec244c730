#include "engine/prefs/SqliteMemory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

// Fills the first `size` bytes with a pattern that depends on the offset, and checks it back.
void Fill(void* block, int size) {
    for (int i = 0; i < size; ++i)
        static_cast<unsigned char*>(block)[i] = static_cast<unsigned char>(i * 7 + 3);
}

bool Holds(const void* block, int size) {
    for (int i = 0; i < size; ++i)
        if (static_cast<const unsigned char*>(block)[i] != static_cast<unsigned char>(i * 7 + 3))
            return false;
    return true;
}

TEST(SqliteMemory, SqliteBlocksComeFromTheBlockPoolAndGoBackToIt) {
    // Off wherever the pool is off, so that a sanitizer sees SQLite's own allocations.
    ASSERT_EQ(PoolSqliteMemory(), BlockPool::Pooling());
    if (!BlockPool::Pooling()) return;

    void* block = sqlite3_malloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
    // SQLite is told the whole size class, so it may use the slack.
    EXPECT_EQ(sqlite3_msize(block), BlockPool::CapacityFor(100));
    std::memset(block, 0x5a, static_cast<size_t>(sqlite3_msize(block)));
    sqlite3_free(block);
    // The block SQLite gave back is the pool's next one of its class.
    void* again = BlockPool::Allocate(100);
    EXPECT_EQ(again, block);
    BlockPool::Release(again);
}

TEST(SqliteMemory, ResizedBlocksKeepTheirContents) {
    if (!PoolSqliteMemory()) GTEST_SKIP() << "SQLite allocates from the heap in this build";
    // Growing within the size class, into larger classes, past the largest onto the heap, and
    // shrinking back down: the bytes both sizes hold are kept each time.
    const int sizes[] = {100, 110, 5000, 200000, 300000, 70000, 40, 1};
    void* block = sqlite3_malloc(sizes[0]);
    ASSERT_NE(block, nullptr);
    Fill(block, sizes[0]);
    int held = sizes[0];
    for (const int size : sizes) {
        const bool sameClass =
            BlockPool::CapacityFor(static_cast<size_t>(size)) == BlockPool::Capacity(block);
        void* resized = sqlite3_realloc(block, size);
        ASSERT_NE(resized, nullptr) << size;
        if (sameClass) {
            EXPECT_EQ(resized, block) << size;
        }
        EXPECT_GE(sqlite3_msize(resized), static_cast<sqlite3_uint64>(size));
        const int kept = held < size ? held : size;
        EXPECT_TRUE(Holds(resized, kept)) << size;
        Fill(resized, size);
        held = size;
        block = resized;
    }
    sqlite3_free(block);
}

}  // namespace
}  // namespace engine
