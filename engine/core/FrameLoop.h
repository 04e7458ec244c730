#pragma once
// The program's frame loop as one step function. On the desktop (and headless) the loop calls
// `step` back to back until it returns false; in a browser the page calls it once per display
// frame (requestAnimationFrame), as a page may not block.
#include <functional>

namespace engine {

/// Calls `step` once per frame until it returns false, then `finish`. Desktop: returns what
/// `finish` returned. Browser: returns 0 at once and the frames go on after the caller has
/// returned, so whatever they use must be owned by the two functions.
int RunFrameLoop(std::function<bool()> step, std::function<int()> finish);

}  // namespace engine
