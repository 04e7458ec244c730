#pragma once
#include "engine/tween/TweenHandle.h"

namespace framework::TweenExtensions {

/// Kills the tween if it is playing, first completing it (end value and completion callback)
/// when `complete`; true when it was killed. An empty, paused or ended tween is left alone.
bool KillIfPlaying(engine::TweenHandle tween, bool complete = false);

}  // namespace framework::TweenExtensions
