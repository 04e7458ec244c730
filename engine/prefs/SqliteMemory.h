#pragma once
// SQLite's own allocations (statement cursors and records, page buffers, journal frames) taken
// from the block pool, so that a frame's commit, which allocates and frees the same few blocks
// each time, makes no heap allocation once the pool holds them.

namespace engine {

/// Hands SQLite's memory to the block pool. It must happen before SQLite's first use in the
/// process, since a block has to go back to the allocator it came from: the preference store
/// calls it before it opens anything, and later calls only return the first one's result.
/// Thread-safe. Returns whether SQLite allocates from the pool: not when the pool is off (a
/// sanitizer build, which then sees every SQLite block), nor when SQLite had already started
/// on the heap (logged as a warning).
bool PoolSqliteMemory();

}  // namespace engine
