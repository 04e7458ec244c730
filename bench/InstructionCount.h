#pragma once
// Instructions of a stretch of work, independent of the machine's speed and load: under
// callgrind (scripts/bench --report runs the benchmarks so), each marked stretch is written as
// a profile part of its own, labelled, whose instruction total the report reads. Outside
// callgrind the marks cost a few instructions and do nothing.

namespace bench {

/// Whether the program runs under callgrind.
bool CountingInstructions();
/// Starts a stretch: the counts so far are dropped.
void BeginCounted();
/// Ends the stretch begun last, written under `label` ("steady frame", "kill frame", ...).
void EndCounted(const char* label);

}  // namespace bench
