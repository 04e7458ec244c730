#include "engine/audio/internal/SoundOutputProbe.h"

namespace engine {

// A page always has Web Audio; until the player's first touch it plays nothing, and the page
// resumes it then.
bool SoundOutputMayOpen() {
    return true;
}

}  // namespace engine
