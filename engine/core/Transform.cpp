#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Finite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kDegrees = 180.f / 3.14159265358979f;
constexpr float kRadians = 3.14159265358979f / 180.f;

// A parent scaled to nothing on some axis has no inverse: there is no local point for a world
// point then, and dividing by it would fill the child with NaN.
bool Invertible(const glm::mat4& m) {
    return std::abs(glm::determinant(glm::mat3(m))) > 1e-18f;
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    return {b.x != 0.f ? a.x / b.x : a.x, b.y != 0.f ? a.y / b.y : a.y, b.z != 0.f ? a.z / b.z : a.z};
}

}  // namespace

namespace {

/// A turn about a unit axis. A zero angle gives exactly the identity, which animation tracks
/// ask for so often (a turn about one axis only) that the sine and cosine are worth skipping.
glm::quat TurnAbout(float degrees, const glm::vec3& axis) {
    if (degrees == 0.f && !std::signbit(degrees)) return {1.f, 0.f, 0.f, 0.f};
    return glm::angleAxis(degrees * kRadians, axis);
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::quat qx = TurnAbout(degrees.x, glm::vec3(1, 0, 0));
    const glm::quat qy = TurnAbout(degrees.y, glm::vec3(0, 1, 0));
    const glm::quat qz = TurnAbout(degrees.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of qy * qx * qz: read the matrix's entries.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the x angle's sine is -m[2][1].
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float degrees) {
        degrees = std::fmod(degrees, 360.f);
        if (degrees < 0.f) degrees += 360.f;
        if (degrees >= 359.9995f) degrees = 0.f;
        return degrees;
    };
    return {wrap(x * kDegrees), wrap(y * kDegrees), wrap(z * kDegrees)};
}

std::shared_ptr<LifeToken> LifeTokenOf(const Transform* transform) {
    return transform->GetGameObject().Life();
}

void Transform::MarkDirty() {
    // Only the changed transform is stamped; its descendants read the change through Version().
    _stamp = _owner.GetWorld().NextTransformStamp();
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    // A matrix (or world rotation) is only brought up to date after its parent's, so the
    // descendants of a transform dirty in both are dirty already and need no second walk.
    if (_worldDirty && _rotationDirty) return;
    _worldDirty = true;
    _rotationDirty = true;
    _inverseDirty = true;
    for (Transform* child : _children)
        child->MarkSubtreeDirty();
}

uint64_t Transform::Version() const {
    // Stamps come from one counter of the world that only grows, so the newest stamp along the
    // parent chain changes whenever any pose on it does, and a re-parented transform is stamped.
    uint64_t version = _stamp;
    for (const Transform* t = _parent; t; t = t->_parent)
        version = std::max(version, t->_stamp);
    return version;
}

void Transform::Refuse(std::string_view what) {
    // Once per transform: a value that goes wrong each frame must not flood the log.
    if (_refusalLogged) return;
    _refusalLogged = true;
    Log::Error("\"" + _owner.Name() + "\": refused a non-finite " + std::string(what) +
               "; it keeps its last one");
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (!IsFinite(p)) return Refuse("position");
    _localPosition = ClampCoordinates(p);
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    const float length = glm::length(q);
    if (!IsFinite(q) || !std::isfinite(length)) return Refuse("rotation");
    _localRotation = length > 0.f ? q / length : glm::quat(1.f, 0.f, 0.f, 0.f);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (!IsFinite(s)) return Refuse("scale");
    _localScale = ClampCoordinates(s);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation);
        local = glm::scale(local, _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

const glm::mat4& Transform::WorldInverse(bool& invertible) const {
    // The matrix first: bringing it up to date is what may leave the inverse out of date.
    const glm::mat4& world = LocalToWorldMatrix();
    if (_inverseDirty) {
        _invertible = Invertible(world);
        _worldInverse = glm::inverse(world);
        _inverseDirty = false;
    }
    invertible = _invertible;
    return _worldInverse;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    bool invertible = false;
    return WorldInverse(invertible);
}

glm::vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return glm::vec3(LocalToWorldMatrix()[3]);
}

glm::quat Transform::Rotation() const {
    if (!_parent) return _localRotation;
    if (_rotationDirty) {
        _worldRotation = _parent->Rotation() * _localRotation;
        _rotationDirty = false;
    }
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    bool invertible = false;
    const glm::mat4& toParent = _parent->WorldInverse(invertible);
    if (!invertible) return;  // a collapsed parent: the child stays where it is in it
    SetLocalPosition(glm::vec3(toParent * glm::vec4(p, 1.f)));
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 forward = target - Position();
    if (glm::dot(forward, forward) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat delta = glm::angleAxis(degrees * kRadians, glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    bool invertible = false;
    const glm::mat4& toLocal = WorldInverse(invertible);
    if (!invertible) return glm::vec3(0.f);
    return glm::vec3(toLocal * glm::vec4(p, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    const bool wasRoot = _parent == nullptr;
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays && (!parent || Invertible(parent->LocalToWorldMatrix()))) {
        _localPosition = ClampCoordinates(
            parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(position, 1.f)) : position);
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
        _localScale = ClampCoordinates(parent ? SafeDivide(scale, parent->LossyScale()) : scale);
    }
    MarkDirty();
    _owner.GetWorld().OnParentChanged(_owner, wasRoot);
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->GetGameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

}  // namespace engine
