/*
 * Ends a tween only while it is playing, and reports whether it did.
 */
#include "framework/extensions/TweenExtensions.h"

namespace framework::TweenExtensions {

bool KillIfPlaying(engine::TweenHandle tween, bool complete) {
    if (!tween.IsPlaying()) return false;
    tween.Kill(complete);
    return true;
}

}  // namespace framework::TweenExtensions
