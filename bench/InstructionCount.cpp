/*
 * Maps the marks to callgrind's client requests where its header is installed at build time;
 * without the header they are empty and CountingInstructions() returns false.
 */
#include "bench/InstructionCount.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HUNTFIELD_CALLGRIND 1
#endif

namespace bench {

bool CountingInstructions() {
#ifdef HUNTFIELD_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

void BeginCounted() {
#ifdef HUNTFIELD_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}

void EndCounted([[maybe_unused]] const char* label) {
#ifdef HUNTFIELD_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(label);
#endif
}

}  // namespace bench
