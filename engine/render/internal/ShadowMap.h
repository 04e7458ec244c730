#pragma once
// The directional light's depth map: its matrix over the camera's view, and its GL target.
// Internal to engine/render.
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

class ShadowMap {
public:
    /// The light's view-projection for a light travelling along `direction`, covering what
    /// `camera` sees out to `distance`. The covered square keeps its size and moves in whole
    /// texels, so that shadow edges stay still while the camera moves.
    static glm::mat4 LightMatrix(const Camera& camera, const glm::vec3& direction, float distance,
                                 int resolution);

    /// Makes the depth target `size` texels square (kept when already so); false, with
    /// `error`, when the driver cannot render to it.
    bool Prepare(int size, std::string& error);
    /// Binds the target for drawing and clears it.
    void Begin() const;
    unsigned DepthTexture() const { return _texture; }
    int Size() const { return _size; }
    void Release();

private:
    unsigned _framebuffer = 0;
    unsigned _texture = 0;
    int _size = 0;
};

}  // namespace engine
