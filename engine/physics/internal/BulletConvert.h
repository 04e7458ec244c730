#pragma once
// glm <-> Bullet conversions. Private to engine/physics: include it from .cpp files only, so that
// no public header of the module names a Bullet type.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline btTransform ToBullet(const glm::vec3& origin, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(origin));
}

inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace engine
