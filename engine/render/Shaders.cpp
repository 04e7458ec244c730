#include "engine/render/internal/Shaders.h"

namespace engine::shaders {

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
flat out vec4 vTint;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The inverse transpose keeps normals right under non-uniform scale.
    vNormal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    vColor = aColor;
    vTint = aTint;
    vWorld = world.xyz;
    // Looking the shadow up a little off the surface keeps lit faces from shadowing themselves.
    vShadow = uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* const MeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vTint;
in vec3 vWorld;
in vec4 vShadow;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

// Percentage-closer filtering: nine compared taps, each bilinear.
float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - 0.0005));
    return sum / 9.0;
}

void main() {
    vec4 base = vTint * vColor;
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

const char* const ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

const char* const ShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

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

}  // namespace engine::shaders
