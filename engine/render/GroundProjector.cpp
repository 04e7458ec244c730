/*
 * Gives the drawn radius as the size without its sign.
 */
#include "engine/render/GroundProjector.h"

#include <cmath>

namespace engine {

float GroundProjector::Radius() const {
    return std::abs(_orthographicSize);
}

}  // namespace engine
