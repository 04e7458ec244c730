#include "engine/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// SQLite asks for sizes it has already rounded with RoundUp, so a block's capacity is what
// Size reports for it and what the status counters add up.
void* Allocate(int size) {
    try {
        return BlockPool::Allocate(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;  // SQLite reports SQLITE_NOMEM
    }
}

void Free(void* block) {
    BlockPool::Release(block);
}

// A block that already holds the new size's capacity is kept; else the contents move to a block
// of the new size.
void* Reallocate(void* block, int size) {
    const size_t capacity = BlockPool::Capacity(block);
    if (BlockPool::CapacityFor(static_cast<size_t>(size)) == capacity) return block;
    void* moved = Allocate(size);
    if (!moved) return nullptr;  // the old block stays SQLite's, as realloc leaves it
    std::memcpy(moved, block, std::min(capacity, static_cast<size_t>(size)));
    BlockPool::Release(block);
    return moved;
}

int Size(void* block) {
    return static_cast<int>(BlockPool::Capacity(block));
}

int RoundUp(int size) {
    return static_cast<int>(BlockPool::CapacityFor(static_cast<size_t>(size)));
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

bool Configure() {
    if (!BlockPool::Pooling()) return false;
    sqlite3_mem_methods methods{Allocate, Free, Reallocate, Size, RoundUp, Init, Shutdown, nullptr};
    const int code = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    if (code != SQLITE_OK) {
        Log::Warning(std::string("Preference store: SQLite's memory could not be configured (") +
                     sqlite3_errstr(code) +
                     "): it started before the store; its allocations stay on the heap");
        return false;
    }
    return true;
}

}  // namespace

bool PoolSqliteMemory() {
    // Once per process; a static's initialisation is safe against concurrent first calls.
    static const bool pooled = Configure();
    return pooled;
}

}  // namespace engine
