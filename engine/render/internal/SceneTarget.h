#pragma once
// The target the 3D scene is drawn into when it is drawn at fewer pixels than the screen: a
// colour texture and a depth buffer, and the program that spreads the colour over the whole
// screen (bilinear) before the UI is drawn on top at full resolution. Internal to engine/render.
#include <string>

#include "engine/render/internal/GlProgram.h"

namespace engine {

class ProgramBinaryCache;

class SceneTarget {
public:
    /// Builds the copy program, through `programs` when given (see GlProgram::Build).
    bool Initialize(std::string& error, ProgramBinaryCache* programs = nullptr);
    /// Makes the target `width` x `height` (kept when already so); false, with `error`, when
    /// the driver cannot render to it.
    bool Prepare(int width, int height, std::string& error);
    /// The target's framebuffer, for drawing into.
    unsigned Framebuffer() const { return _framebuffer; }
    /// Draws the target's colour over the whole of the bound framebuffer's `width` x `height`.
    void CopyTo(int width, int height) const;
    void Release();

private:
    void ReleaseTarget();

    GlProgram _program;
    unsigned _vertexArray = 0;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
