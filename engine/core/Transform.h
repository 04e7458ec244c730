#pragma once
// Position, rotation and scale of a scene object within its parent. The world is left-handed,
// y up, +z forward, +x right; Euler angles are degrees applied z, then x, then y.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    /// The setters refuse a non-finite value (the transform keeps its last one, and logs an
    /// error once) and clamp positions and scales to ±kCoordinateLimit.
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// The world scale, ignoring shear from rotated non-uniform parents.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns so that forward points at the target, with `worldUp` as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    /// Rotates by Euler degrees about the own axes (Space::Self) or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const glm::vec3& offset, Space space = Space::Self);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    Transform* Parent() const { return _parent; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The child with this name, or a descendant by "a/b/c" path; null when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    /// Changes whenever the world matrix may have changed (a local pose or a parent of this
    /// transform or of an ancestor was set); lets systems skip unchanged objects. Never returns
    /// an earlier value again.
    uint64_t Version() const;

private:
    friend class World;
    void MarkDirty();
    void MarkSubtreeDirty();
    const glm::mat4& WorldInverse(bool& invertible) const;
    void DetachFromParent();
    void Refuse(std::string_view what);

    GameObject& _owner;
    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _world{1.f};
    mutable glm::quat _worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable bool _worldDirty = true;
    mutable bool _rotationDirty = true;  // _worldRotation; like the matrix, dirty under a dirty parent
    // The world matrix's inverse, dirty whenever the matrix is; `_invertible` goes with it.
    mutable glm::mat4 _worldInverse{1.f};
    mutable bool _inverseDirty = true;
    mutable bool _invertible = true;
    uint64_t _stamp = 0;  // the world's change count when this transform's own pose last changed
    bool _refusalLogged = false;
};

std::shared_ptr<LifeToken> LifeTokenOf(const Transform* transform);

/// Euler degrees (z, then x, then y) to a rotation, and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
