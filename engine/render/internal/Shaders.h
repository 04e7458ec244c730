#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Internal to engine/render.
namespace engine::shaders {

/// Instanced meshes: attributes 0 position, 1 normal, 2 colour, 3..6 the model matrix.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
/// Depth only, from the light, with the mesh attributes.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
/// Textured, coloured world-space quads (particles, ground projections): 0 position, 1 uv, 2 colour.
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;
/// The UI's triangles in window pixels: 0 position, 1 uv, 2 colour.
extern const char* const UiVertex;
extern const char* const UiFragment;
/// The scene's smaller target spread over the screen: no attributes (a triangle from the ids).
extern const char* const SceneCopyVertex;
extern const char* const SceneCopyFragment;

}  // namespace engine::shaders
