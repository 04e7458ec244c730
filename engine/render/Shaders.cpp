/*
 * GLSL ES 3.00 sources for the renderer's passes, paired as vertex and fragment stages whose
 * varyings must match by name and type. The attribute locations are a contract with the vertex
 * arrays: meshes take per-vertex data at 0 to 2 and instance data from 3, and the shadow pass
 * reads the same position and model slots. Uniforms are looked up by name, so renaming one here
 * means changing the code that sets it.
 */
#include "engine/render/internal/Shaders.h"

namespace engine::shaders {

// The model matrix fills locations 3 to 6, one per column, which is why the tint sits at 7.
// Cofactor example: a scale of (2, 1, 1) gives the diagonal (1, 2, 2), so the normal (1, 1, 0)
// turns to (1, 2, 0), leaning away from the stretched axis as the surface does. Mirroring x makes
// dot(c0, r0) negative, and the flip turns the normal outwards again.
const char* const MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Normals go through the cofactor matrix of the model's 3x3: the inverse transpose times
    // the determinant, so the same direction under non-uniform scale without an inverse per
    // vertex. The determinant's sign keeps them facing out of mirrored models.
    vec3 c0 = aModel[0].xyz, c1 = aModel[1].xyz, c2 = aModel[2].xyz;
    vec3 r0 = cross(c1, c2);
    mat3 cofactor = mat3(r0, cross(c2, c0), cross(c0, c1));
    vNormal = normalize(cofactor * aNormal) * (dot(c0, r0) < 0.0 ? -1.0 : 1.0);
    // The instance's colour is the same at every vertex: applied here, it needs no varying.
    vColor = aTint * aColor;
    vWorld = world.xyz;
    // Looking the shadow up a little off the surface keeps lit faces from shadowing themselves.
    // The light's projection is orthographic (w is 1), so the map's coordinates interpolate
    // as they are.
    vShadow = (uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection points towards the light and must have unit length, since only the normal is
// normalized here. Faces turned away skip the shadow lookup and keep just the ambient light.
// Points outside the map or beyond its far plane count as lit. A strength of 0.6 leaves a fully
// shadowed point 0.4 of the direct light. Fog also covers unlit meshes: with a range of 50 to 150,
// a distance of 100 mixes in half the fog colour. A range whose end is not above its start turns
// fog off, which also avoids dividing by zero.
const char* const MeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec3 vShadow;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform bool uSoftShadows;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

// Percentage-closer filtering: four compared taps, each a bilinear 2 x 2 compare, three
// quarters of a texel off the centre, so that an edge fades over about four texels; at the
// lower quality levels one such tap (about two texels).
float Lit() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0005;
    if (!uSoftShadows) return texture(uShadowMap, vec3(p.xy, z));
    vec2 d = 0.75 * uShadowTexel;
    return 0.25 * (texture(uShadowMap, vec3(p.x - d.x, p.y - d.y, z)) + texture(uShadowMap, vec3(p.x + d.x, p.y - d.y, z)) +
                   texture(uShadowMap, vec3(p.x - d.x, p.y + d.y, z)) + texture(uShadowMap, vec3(p.x + d.x, p.y + d.y, z)));
}

void main() {
    vec4 base = vColor;
    vec3 rgb = base.rgb;
    if (uLit) {
        float diffuse = max(dot(normalize(vNormal), uLightDirection), 0.0);
        float light = diffuse > 0.0 && uShadows ? mix(1.0, Lit(), uShadowStrength) : 1.0;
        rgb = base.rgb * (uAmbient + uLightColor * diffuse * light);
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Must be given the same light matrix as MeshVertex, or the lookups there would land on the wrong
// texels.
const char* const ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Depth is written without any shader output, but an OpenGL ES 3.0 program does not link without a
// fragment stage.
const char* const ShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Positions arrive in world space with no model matrix, so any turning or scaling of a sprite is
// done before its vertices are uploaded.
const char* const SpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The additive branch lowers alpha, which dims the sprite only under a blend function that
// multiplies by source alpha. At f = 0.25 three quarters of the light remains. Mixing in the fog
// colour instead would add the fog's own light to the scene.
const char* const SpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        // Added light fades out with distance; blended colour fades towards the sky.
        if (uAdditive) c.a *= 1.0 - f; else c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

// On an 800 x 600 screen the point (200, 150) lands at (-0.5, 0.5). uScreenSize must be in the
// same units as the positions and not zero. Depth is constant, so overlap follows draw order.
const char* const UiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // Window pixels, origin top-left and y down, to clip space.
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Texture and vertex colour multiply, so a plain coloured shape has to sample a white texel.
const char* const UiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Vertex 1 gives the corner (4, 0), hence position (3, -1) and uv (2, 0); vertex 2 mirrors that on
// y. Clipping to the screen leaves exactly uv 0 to 1, and a single triangle has no diagonal seam.
const char* const SceneCopyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle over the whole screen: (-1, -1), (3, -1), (-1, 3).
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    vUv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// Blending may leave any alpha in the scene texture; writing 1 keeps the copy opaque.
const char* const SceneCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace engine::shaders
