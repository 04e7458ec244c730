/*
 * Small builders that put tagged cameras and primitive meshes into a World, and checks that read
 * single pixels of an RgbaImage. The builders return references to components of objects created
 * in the given World, so a reference must not be used once its object is destroyed.
 */
#pragma once
// Shared by the render tests: an offscreen GL window (tests skip, saying why, only when no
// GLES 3 context can be had at all) and small scene-building helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Window.h"

namespace engine::test {

/// A camera tagged "MainCamera" at `position` turned by Euler `degrees`.
inline Camera& AddCamera(World& world, const glm::vec3& position, const glm::vec3& degrees = {0, 0, 0}) {
    // Each call makes a new object, so two calls leave two cameras tagged "MainCamera".
    GameObject* object = world.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetEulerAngles(degrees);
    return *object->AddComponent<Camera>();
}

// `primitive` names both the object and its built-in mesh. MeshData::Primitive gives null for a
// name it does not know, so a misspelt name leaves the renderer without a mesh.
inline MeshRenderer& AddMesh(World& world, const std::string& primitive, const glm::vec3& position,
                             std::shared_ptr<Material> material, const glm::vec3& scale = glm::vec3(1.f)) {
    GameObject* object = world.CreateObject(primitive);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(MeshData::Primitive(primitive));
    renderer->SetMaterial(std::move(material));
    return *renderer;
}

// The last argument is true only for an alpha below 1: 0.5 gives true, an opaque 1 gives false.
inline std::shared_ptr<Material> Unlit(Color color) {
    return std::make_shared<Material>(color, false, color.a < 1.f);
}

/// Channels 0..255 within `tolerance` of a colour.
inline ::testing::AssertionResult PixelNear(const RgbaImage& image, int x, int y, const Color& expected,
                                            int tolerance = 3) {
    const glm::u8vec4 p = image.At(x, y);
    // Rounded to the nearest step: 0.5 becomes 127.5 and then 128, so the default tolerance
    // accepts 125 to 131. Alpha is not compared.
    const int want[3] = {static_cast<int>(std::lround(expected.r * 255)),
                         static_cast<int>(std::lround(expected.g * 255)),
                         static_cast<int>(std::lround(expected.b * 255))};
    // Widened to int so that the difference can go negative and the message prints numbers, not
    // characters.
    const int got[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(want[i] - got[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << got[0] << ", " << got[1] << ", " << got[2]
                   << "), expected (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

// The plain sum of the three channels, 0 to 765, for comparing pixels with each other; alpha is
// left out.
inline int Brightness(const RgbaImage& image, int x, int y) {
    const glm::u8vec4 p = image.At(x, y);
    return p.r + p.g + p.b;
}

}  // namespace engine::test
