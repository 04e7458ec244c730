/*
 * Draws a frame with OpenGL ES 3: the 3D scene through its passes, then the UI on top. Initialize
 * builds the programs and fixed textures once; OnRender then lets the scale controller choose a
 * quality level and calls DrawScene, which collects the world, culls it and uploads one buffer of
 * instances that the mesh draws of all passes index. The passes lean on GL state and uniforms left
 * by those before them, so their order matters. At a scale below 1 the scene goes to a target of
 * its own and is copied to the screen before the UI.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlTexture.h"
#include "engine/render/internal/GpuMeshCache.h"
#include "engine/render/internal/Primitives.h"
#include "engine/render/internal/ProgramBinaryCache.h"
#include "engine/render/internal/SceneTarget.h"
#include "engine/render/internal/Shaders.h"
#include "engine/render/internal/ShadowMap.h"
#include "engine/render/internal/SpriteBatch.h"
#include "engine/render/internal/UiPass.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Unit 0 stays the active one outside the shadow map's own binding in OpaquePass, so textures
// bound later do not push the map out.
constexpr GLuint kShadowTextureUnit = 1;
constexpr int kProjectorTextureSize = 256;
constexpr float kProjectorLift = 0.02f;  // above the ground, against depth fighting
constexpr int kFramesPerErrorCheck = 60;
// Holds after the quality's divisor too: a light's 300 halved gives 150, and the map is made at
// 256.
constexpr int kMinShadowSize = 256;
const Color kNoCameraColor{0.05f, 0.05f, 0.07f, 1.f};

// GL error codes in the form the GL headers list them: 1282 becomes "0x0502".
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// The GL objects and the passes that use them. DrawScene sets the sizes, the quality and
// `sceneFramebuffer` afresh each frame before it calls a pass, and the passes read them from here.
struct Renderer::Gpu {
    // The context that was current in Initialize; the destructor compares it with the current one
    // before it frees anything.
    SDL_GLContext context = nullptr;
    // Keyed by the overlay colour packed into 32 bits; see AddOverlay.
    std::unordered_map<uint32_t, std::shared_ptr<const Material>> overlayMaterials;
    GlProgram meshProgram;
    GlProgram shadowProgram;
    GpuMeshCache meshes;
    ShadowMap shadowMap;
    SpriteBatch sprites;
    UiPass ui;
    SceneTarget sceneTarget;
    // Refilled once a frame by BeginView; the offsets set in DrawInstanced point into it.
    GLuint instanceBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint discTexture = 0;
    // Keyed by the sprite's name, or by "ring:" and the ring's width for projectors without one.
    std::unordered_map<std::string, GLuint> projectorTextures;

    RenderScene scene;
    /// The screen's drawable size, and the size the 3D scene is drawn at (the same, or the
    /// scene target's when the render scale is below 1) into `sceneFramebuffer`.
    int width = 0;
    int height = 0;
    int sceneWidth = 0;
    int sceneHeight = 0;
    GLuint sceneFramebuffer = 0;
    RenderQuality quality;
    /// Problems already logged, so that a frame loop does not repeat them 60 times a second.
    std::set<std::string> reported;
    /// Frames to draw before the next look at GL's error flags.
    int framesUntilErrorCheck = 0;

    // The text itself is the key, so a message holding a value that changes from frame to frame
    // would be logged each time it differs.
    void ReportOnce(LogLevel level, const std::string& text) {
        if (reported.insert(text).second) Log::Write(level, text);
    }

    // Needs the context current. Initialize also calls it after a failure halfway, when some of
    // the objects do not exist yet; the names are zeroed and the map emptied, so a second call
    // does not delete them again.
    void Release() {
        meshProgram.Release();
        shadowProgram.Release();
        meshes.Release();
        shadowMap.Release();
        sprites.Release();
        ui.Release();
        sceneTarget.Release();
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (whiteTexture) glDeleteTextures(1, &whiteTexture);
        if (discTexture) glDeleteTextures(1, &discTexture);
        for (auto& [name, texture] : projectorTextures)
            glDeleteTextures(1, &texture);
        projectorTextures.clear();
        instanceBuffer = whiteTexture = discTexture = 0;
    }

    /// One instanced draw of the run's mesh, or of what casts its shadow when `caster`.
    void DrawInstanced(const DrawRun& draw, RenderStats& stats, bool caster = false) {
        const GpuMesh& mesh = caster ? meshes.Caster(draw.batch->mesh) : meshes.Get(draw.batch->mesh);
        glBindVertexArray(mesh.vertexArray);
        // glVertexAttribPointer records the buffer bound at that moment in the vertex array bound
        // at that moment, so both binds must come before the pointers below.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // ES 3.0 has no draw call that starts at a given instance, so the start of the run goes
        // into the attribute offsets. An InstanceData takes 80 bytes: for a run with `first` 10
        // the matrix columns lie at 800, 816, 832 and 848, and the colour at 864.
        const size_t base = draw.first * sizeof(InstanceData);
        // A mat4 attribute takes four locations, one a column: 3 to 6 here, with the colour at 7.
        // The vertex shaders must use the same numbers.
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(draw.count));
        ++stats.drawCalls;
        // Widened before the product, so that a large mesh drawn many times does not overflow an
        // int.
        stats.triangles += static_cast<int64_t>(mesh.indexCount / 3) * static_cast<int64_t>(draw.count);
    }

    // Makes a texture the first time its key is asked for. A sprite that fails to load has its
    // ring kept under the sprite's name, so the file is not tried again every frame.
    GLuint ProjectorTexture(World& world, const GroundProjector& projector) {
        // std::to_string keeps six decimals, so 0.1 gives "ring:0.100000" and widths equal to that
        // precision share a texture.
        const std::string key = projector.Texture().empty() ? "ring:" + std::to_string(projector.RingWidth())
                                                            : projector.Texture();
        if (auto it = projectorTextures.find(key); it != projectorTextures.end()) return it->second;
        RgbaImage image;
        if (!projector.Texture().empty()) {
            std::string error;
            const auto path = world.GetResources().AssetRoot() / "sprites" / (projector.Texture() + ".png");
            if (auto loaded = LoadImageFile(path, error)) {
                image = std::move(*loaded);
            } else {
                ReportOnce(LogLevel::Error, "renderer: " + error + "; the projector draws a plain ring");
            }
        }
        // Reached with an empty image both when no sprite is named and when its file did not load.
        if (image.rgba.empty()) image = RingImage(kProjectorTextureSize, projector.RingWidth());
        const GLuint texture = CreateTexture(image, true, true);
        projectorTextures.emplace(key, texture);
        return texture;
    }

    // The passes of a frame with a camera, in drawing order ---------------------------------

    /// What the passes of one frame share: the camera's view and the light's.
    struct FrameView {
        const Camera* camera = nullptr;
        ViewParameters view;
        const DirectionalLight* light = nullptr;
        // Straight down when the scene has no light, so that the light direction uniform still
        // gets a unit vector.
        glm::vec3 lightForward{0, -1, 0};
        int shadowSize = 0;
        // BeginView sets what the light asks for; ShadowPass may still take it back, and
        // OpaquePass must see the final value.
        bool shadows = false;
        glm::mat4 lightMatrix{1.f};
    };

    /// The view and light of the frame; culls the scene and uploads the instances it keeps.
    FrameView BeginView(const Camera& camera, RenderStats& stats) {
        // Runs after the scene is collected and before any pass: the runs that the passes draw
        // exist only once Cull has been called.
        FrameView frame;
        frame.camera = &camera;
        const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        const glm::vec3 cameraPosition = camera.GetTransform().Position();
        // The background colour doubles as the fog colour, and a range of 0 to 0 stands for no
        // fog.
        frame.view = {viewProjection, cameraPosition, Rgb(camera.BackgroundColor()),
                      camera.Fog() ? glm::vec2(camera.FogStart(), camera.FogEnd()) : glm::vec2(0.f)};
        const DirectionalLight* light = scene.Light();
        frame.light = light;
        if (light) frame.lightForward = glm::normalize(light->GetTransform().Forward());
        // A light's 2048 with a divisor of 2 gives 1024; the result stays within 256 and 4096, and
        // is 0 only without a light.
        frame.shadowSize =
            light ? std::clamp(light->ShadowResolution() / quality.shadowDivisor, kMinShadowSize, 4096) : 0;
        frame.shadows = light && light->Shadows() && light->ShadowStrength() > 0.f;
        if (frame.shadows)
            frame.lightMatrix =
                ShadowMap::LightMatrix(camera, frame.lightForward, light->ShadowDistance(), frame.shadowSize);
        // Without a light matrix no shadow casters are gathered, and the list holds just what the
        // main view draws.
        scene.Cull(viewProjection, cameraPosition, frame.shadows ? &frame.lightMatrix : nullptr);

        const std::vector<InstanceData>& instances = scene.Instances();
        stats.shadowCasters = scene.ShadowCasterCount();
        // Casters fill the front of the list and the main view the rest, so a mesh that does both
        // has two entries: 100 entries with 30 casters are 70 drawn instances.
        stats.meshInstances = static_cast<int>(instances.size()) - stats.shadowCasters;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Replaces the buffer's whole contents in one upload, for the shadow, opaque and
        // transparent draws alike; nothing may refill it until the last of them is done.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                     instances.data(), GL_STREAM_DRAW);
        return frame;
    }

    /// Depth from the light into the shadow map; drops the shadows of the frame when there are
    /// no casters or the map cannot be made. Leaves the depth and face state the mesh passes use.
    void ShadowPass(FrameView& frame, RenderStats& stats) {
        if (frame.shadows && !scene.ShadowDraws().empty()) {
            std::string error;
            // A map that cannot be made costs the frame its shadows, not its meshes: clearing the
            // flag also tells OpaquePass not to sample it.
            if (!shadowMap.Prepare(frame.shadowSize, error)) {
                ReportOnce(LogLevel::Error, "renderer: " + error + "; drawing without shadows");
                frame.shadows = false;
            }
        } else {
            frame.shadows = false;
        }
        // Set before the early return, because the passes that follow need this state in a frame
        // without shadows too.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // Clockwise triangles are the front ones here, the reverse of GL's default; both
        // glCullFace calls count on it.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        if (!frame.shadows) return;
        // Culling the faces turned to the light leaves the far sides as casters, so lit
        // surfaces do not shadow themselves.
        shadowMap.Begin();
        glCullFace(GL_FRONT);
        shadowProgram.Use();
        glUniformMatrix4fv(shadowProgram.Uniform("uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(frame.lightMatrix));
        for (const DrawRun& draw : scene.ShadowDraws())
            DrawInstanced(draw, stats, true);
        // Back to where the scene is drawn, which may be the smaller target and not the screen.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glViewport(0, 0, sceneWidth, sceneHeight);
    }

    /// The sky, then the opaque meshes, lit and shadowed.
    void OpaquePass(const FrameView& frame, RenderStats& stats) {
        const DirectionalLight* light = frame.light;
        const Color& sky = frame.camera->BackgroundColor();
        glClearColor(sky.r, sky.g, sky.b, 1.f);
        // glClear leaves the depth buffer alone while depth writes are off, so they are switched
        // on first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Undoes the front-face culling of the shadow pass, which is still set when shadows were
        // drawn.
        glCullFace(GL_BACK);
        GlProgram& program = meshProgram;
        program.Use();
        glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(frame.view.viewProjection));
        glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(frame.lightMatrix));
        // Negated: the shader gets the direction towards the light, not the one in which it
        // shines.
        glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(-frame.lightForward));
        const glm::vec3 lightColor = light ? Rgb(light->GetColor()) * light->Intensity() : glm::vec3(0.f);
        glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
        // Without a light, lit surfaces show their own colour.
        const glm::vec3 ambient = light ? Rgb(light->AmbientColor()) : glm::vec3(1.f);
        glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
        glUniform1i(program.Uniform("uShadows"), frame.shadows ? 1 : 0);
        glUniform1f(program.Uniform("uShadowStrength"),
                    light ? std::clamp(light->ShadowStrength(), 0.f, 1.f) : 0.f);
        glUniform1i(program.Uniform("uShadowMap"), static_cast<GLint>(kShadowTextureUnit));
        // The size of one shadow texel in texture coordinates, 1/1024 for a map of 1024. The lower
        // bound of 1 keeps the division valid without a light, when the size is 0.
        const float texel = 1.f / static_cast<float>(std::max(frame.shadowSize, 1));
        glUniform2f(program.Uniform("uShadowTexel"), texel, texel);
        glUniform1i(program.Uniform("uSoftShadows"), quality.softShadows ? 1 : 0);
        // Grows with the shadow distance and shrinks as the map gets finer: a distance of 40 on a
        // map of 1024 gives about 0.08 world units, and twice that when the quality level halves
        // the map.
        glUniform1f(program.Uniform("uShadowNormalOffset"),
                    light ? light->ShadowDistance() * 2.f * texel : 0.f);
        glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.view.cameraPosition));
        glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(frame.view.fogColor));
        glUniform2fv(program.Uniform("uFogRange"), 1, glm::value_ptr(frame.view.fogRange));
        glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, frame.shadows ? shadowMap.DepthTexture() : 0);
        // Makes unit 0 active again, so that later binds do not replace the shadow map, which
        // TransparentPass still samples.
        glActiveTexture(GL_TEXTURE0);
        DrawMeshes(scene.OpaqueDraws(), stats);
    }

    /// Ground projections lie on the opaque ground, under everything transparent.
    void GroundProjectorPass(World& world, const FrameView& frame, RenderStats& stats) {
        // The negative offset pulls the quads a little nearer in depth, which helps the small lift
        // keep them in front of the ground at far or flat angles. It is switched off after the
        // loop, or everything drawn later would be shifted as well.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -1.f);
        for (GroundProjector* projector : scene.Projectors()) {
            if (projector->Radius() <= 0.f) continue;
            const Transform& t = projector->GetTransform();
            // The heading on the ground: the projector's up when it looks down, else its forward.
            glm::vec3 heading = std::abs(t.Forward().y) > 0.7f ? t.Up() : t.Forward();
            heading.y = 0.f;
            // A heading with almost no length on the ground cannot be normalized without dividing
            // by about zero, so it falls back to +z.
            heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
            // Up cross heading: a heading of +z gives a right of +x.
            const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), heading);
            const glm::vec3 p = t.Position();
            // Each projector is a draw of its own, as its texture may differ from that of the one
            // before.
            sprites.Clear();
            sprites.AddQuad({p.x, projector->GroundHeight() + kProjectorLift, p.z},
                            right * projector->Radius(), heading * projector->Radius(),
                            projector->GetColor().ToVec4());
            sprites.Draw(ProjectorTexture(world, *projector), false, frame.view, stats);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    /// Transparent meshes, blended, depth-tested but not written.
    void TransparentPass(RenderStats& stats) {
        if (scene.TransparentDraws().empty()) return;
        // The sprites drawn in between may have switched programs. The uniforms need no second
        // upload: a program keeps its values, so those set in OpaquePass still hold, and that pass
        // must have run in this frame.
        meshProgram.Use();
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of
        // 0.25 over 1 gives 0.25 + 0.75 * 1 = 1, where the colour factors would give 0.0625 +
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth writes stay off when the pass ends; DrawScene turns them on again after the UI.
        glDepthMask(GL_FALSE);
        DrawMeshes(scene.TransparentDraws(), stats);
    }

    /// Particles face the camera: blended ones far to near, then the added light.
    void ParticlePass(const FrameView& frame, RenderStats& stats) {
        const Transform& cameraTransform = frame.camera->GetTransform();
        // Quads spanned by the camera's own axes lie parallel to the screen, so one pair of axes
        // serves all the particles.
        const glm::vec3 cameraRight = cameraTransform.Right(), cameraUp = cameraTransform.Up();
        // Fills the two lists read below, so it has to run first in every frame.
        scene.SortParticles(frame.view.cameraPosition);
        const std::vector<ParticleQuad>& blended = scene.BlendedParticles();
        const std::vector<ParticleQuad>& added = scene.AdditiveParticles();
        stats.particles = static_cast<int>(blended.size() + added.size());
        for (auto [quads, additive] : {std::pair{&blended, false}, std::pair{&added, true}}) {
            // An empty group costs no draw call.
            if (quads->empty()) continue;
            sprites.Clear();
            for (const ParticleQuad& q : *quads)
                sprites.AddQuad(q.center, cameraRight * q.halfSize, cameraUp * q.halfSize, q.color);
            sprites.Draw(discTexture, additive, frame.view, stats);
        }
    }

    // Expects `meshProgram` to be in use already. Whether a batch is lit is the same for all its
    // instances, so it is set once a run from the batch's material; colours come with the
    // instances.
    void DrawMeshes(const std::vector<DrawRun>& draws, RenderStats& stats) {
        for (const DrawRun& draw : draws) {
            glUniform1i(meshProgram.Uniform("uLit"), draw.batch->material->Lit() ? 1 : 0);
            DrawInstanced(draw, stats);
        }
    }
};

Renderer::Renderer() : _gpu(std::make_unique<Gpu>()) {}

Renderer::~Renderer() {
    // With its context gone (or another one current) the objects are not ours to free.
    if (_initialized && SDL_GL_GetCurrentContext() == _gpu->context) _gpu->Release();
}

// Both outcomes are remembered: after a success or a failure later calls return at once, so
// OnRender does not build the programs again each frame.
bool Renderer::Initialize() {
    if (_initialized) return true;
    if (_failed) return false;
    // Frees whatever was made before the failure and keeps the reason in `_error`, which OnRender
    // reports.
    auto fail = [&](std::string why) {
        _error = "renderer: " + std::move(why);
        _failed = true;
        _gpu->Release();
        return false;
    };
    Gpu& gpu = *_gpu;
    gpu.context = SDL_GL_GetCurrentContext();
    if (!gpu.context) return fail("no OpenGL ES context is current (open a Window first)");
    // A context older than ES 3.0 does not know this query and leaves the value at 0, which the
    // check below then refuses.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (major < 3)
        return fail(std::string("OpenGL ES 3.0 is needed; the context is ") +
                    (version ? version : "unknown"));

    std::string error;
    ProgramBinaryCache cache;
    ProgramBinaryCache* programs = OpenProgramCache(cache, version);
    // Stops at the first build that fails, so `error` tells of that one. `programs` is null when
    // no cache is in use.
    if (!gpu.meshProgram.Build("mesh", shaders::MeshVertex, shaders::MeshFragment, error, programs) ||
        !gpu.shadowProgram.Build("shadow", shaders::ShadowVertex, shaders::ShadowFragment, error, programs) ||
        !gpu.sprites.Initialize(error, programs) || !gpu.ui.Initialize(error, programs) ||
        !gpu.sceneTarget.Initialize(error, programs))
        return fail(error);
    // Only a warning, since the programs in memory work all the same; the cost is that the next
    // start compiles them again.
    if (programs && cache.Changed() && !cache.Save(error))
        Log::Warning("renderer: the linked programs are not kept for the next start: " + error);
    glGenBuffers(1, &gpu.instanceBuffer);
    gpu.whiteTexture = CreateTexture(RgbaImage{1, 1, {255, 255, 255, 255}}, false, false);
    gpu.discTexture = CreateTexture(SoftDiscImage(64), true, true);
    // Errors raised by creating the buffer and textures show up here, and make the whole start
    // fail.
    if (const GLenum code = glGetError(); code != GL_NO_ERROR)
        return fail("GL error " + Hex(code) + " while preparing its objects");
    _initialized = true;
    return true;
}

// Returns null when binaries cannot be kept, else the caller's own `cache`, which must outlive
// every use of the pointer; in Initialize it is a local.
ProgramBinaryCache* Renderer::OpenProgramCache(ProgramBinaryCache& cache, const char* version) const {
    if (_programCache.empty()) return nullptr;
    // Some drivers hand out no binaries at all, and WebGL does not even know the query: it
    // records an error, which is taken here so that the start does not see it as a failure.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    bool refused = false;
    // Takes all the pending flags, not just one, so an error from an earlier call also counts as a
    // refusal here.
    while (glGetError() != GL_NO_ERROR)
        refused = true;
    if (refused || formats <= 0) return nullptr;
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "");
    };
    // Every source whose program goes through the cache belongs in this list: one left out could
    // be edited and still be served its old binary.
    const std::string identity = ProgramBinaryCache::Identity(
        text(GL_VENDOR), text(GL_RENDERER), version ? version : "",
        {shaders::MeshVertex, shaders::MeshFragment, shaders::ShadowVertex, shaders::ShadowFragment,
         shaders::SpriteVertex, shaders::SpriteFragment, shaders::UiVertex, shaders::UiFragment,
         shaders::SceneCopyVertex, shaders::SceneCopyFragment});
    // A file that is refused is no failure: the cache comes back empty, the programs are compiled,
    // and what they store is written by the Save in Initialize.
    if (const std::string why = cache.Load(_programCache, identity); !why.empty())
        Log::Info("renderer: compiling the GL programs: " + why);
    return &cache;
}

void Renderer::OnRender(World& world) {
    // Cleared before anything can return, so a frame that draws nothing reports zeros.
    _stats = {};
    if (!_initialized && !Initialize()) {
        _gpu->ReportOnce(LogLevel::Error, _error + "; nothing is drawn");
        return;
    }
    const Time& time = world.GetTime();
    // Set before OnFrame, since a new ratio rebuilds the levels, and with them the one this
    // frame's time is counted for.
    _scale.SetPixelRatio(world.GetScreen().PixelRatio());
    // A rate of 0 or less counts as 1, which avoids a division by zero; 60 gives a period of about
    // 0.0167 seconds.
    _scale.SetTargetFrameSeconds(1.0 / std::max(time.TargetFrameRate(), 1));
    // Takes unscaled time, as slowed or paused game time says nothing about how long frames take.
    // A new level applies to this very frame, because DrawScene reads the quality afterwards.
    if (_scale.OnFrame(time.UnscaledDeltaTime())) {
        const RenderQuality& q = _scale.Quality();
        char text[160];
        std::snprintf(text, sizeof text,
                      "renderer: the scene now draws at %.2f pixels a point (scale %.2f, level %d of %d), "
                      "shadow map 1/%d, %s shadow filter",
                      q.density, q.sceneScale, _scale.Level(), _scale.LevelCount() - 1, q.shadowDivisor,
                      q.softShadows ? "four-tap" : "one-tap");
        Log::Info(text);
    }
    DrawScene(world);
    // glGetError waits until the GPU has caught up with every command so far (in a browser, a
    // round trip to its GPU process), so it is asked once every kFramesPerErrorCheck frames, from
    // the first on: GL keeps an error's flag set until it is read.
    if (_gpu->framesUntilErrorCheck-- > 0) return;
    // The counter starts at 0, so the first frame checks and sets it to 59; the next 59 frames
    // return above and the 61st checks again.
    _gpu->framesUntilErrorCheck = kFramesPerErrorCheck - 1;
    // GL can hold more than one error flag, and each call gives back and clears a single one.
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError())
        _gpu->ReportOnce(LogLevel::Error, "renderer: GL error " + Hex(code) + " while drawing a frame");
}

// Belongs between Collect, which would wipe these instances, and BeginView, which culls them along
// with the rest.
void Renderer::AddOverlay(Gpu& gpu) {
    static const std::shared_ptr<const MeshData> box = BuildPrimitive("Box");
    static const std::shared_ptr<const MeshData> sphere = BuildPrimitive("Sphere");
    for (const OverlayShape& shape : _overlaySource()) {
        // One material per colour, kept so that the batches stay the same from frame to frame.
        const Color& c = shape.color;
        // One byte a channel, red on top: (1, 0, 0, 0.5) gives 0xff00007f. The channels must lie
        // in 0 to 1, or they would spill into their neighbours.
        const uint32_t key = (static_cast<uint32_t>(c.r * 255.f) << 24) |
                             (static_cast<uint32_t>(c.g * 255.f) << 16) |
                             (static_cast<uint32_t>(c.b * 255.f) << 8) | static_cast<uint32_t>(c.a * 255.f);
        // A new key starts with a null pointer, which the next line fills.
        auto& material = gpu.overlayMaterials[key];
        // Alpha is held to 0.6 at most, so the scene shows through even a shape given as opaque.
        if (!material) material = std::make_shared<Material>(c.WithAlpha(std::min(c.a, 0.6f)), false, true);
        gpu.scene.AddInstance(shape.sphere ? sphere : box, material, shape.model);
    }
}

void Renderer::DrawScene(World& world) {
    Gpu& gpu = *_gpu;
    const Screen& screen = world.GetScreen();
    gpu.width = screen.Width();
    gpu.height = screen.Height();
    // A copy, so that falling back to full quality below changes this frame only and not the
    // controller's level.
    gpu.quality = _scale.Quality();
    gpu.sceneWidth = gpu.width;
    gpu.sceneHeight = gpu.height;
    gpu.sceneFramebuffer = 0;
    if (gpu.quality.sceneScale < 1.f) {
        // Fewer pixels for the scene: drawn into a target of its own, spread over the screen
        // before the UI, which keeps the screen's full resolution.
        const int w = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(gpu.width) * gpu.quality.sceneScale)));
        const int h = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(gpu.height) * gpu.quality.sceneScale)));
        std::string error;
        if (gpu.sceneTarget.Prepare(w, h, error)) {
            gpu.sceneWidth = w;
            gpu.sceneHeight = h;
            gpu.sceneFramebuffer = gpu.sceneTarget.Framebuffer();
        } else {
            gpu.ReportOnce(LogLevel::Error, "renderer: " + error + "; the scene is drawn at full resolution");
            // The default quality is full scale with the finest shadows; the scene's size and
            // framebuffer still hold the screen's values set above.
            gpu.quality = RenderQuality{};
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.sceneFramebuffer);
    glViewport(0, 0, gpu.sceneWidth, gpu.sceneHeight);
    // The scissor box and the write masks limit glClear as well as drawing, so state left on by
    // other code would keep parts of the last frame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    gpu.scene.Collect(world);
    if (_overlaySource) AddOverlay(gpu);
    if (const Camera* camera = gpu.scene.MainCamera()) {
        Gpu::FrameView frame = gpu.BeginView(*camera, _stats);
        gpu.ShadowPass(frame, _stats);
        gpu.OpaquePass(frame, _stats);
        gpu.GroundProjectorPass(world, frame, _stats);
        gpu.TransparentPass(_stats);
        gpu.ParticlePass(frame, _stats);
        // Placed after the last pass that asks the cache for a mesh in this frame.
        gpu.meshes.Sweep();
        if (gpu.sceneFramebuffer) {
            // Framebuffer 0 is the screen. The copy covers its full size, and from here on the UI
            // is drawn straight to it.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            gpu.sceneTarget.CopyTo(gpu.width, gpu.height);
            ++_stats.drawCalls;
        }
    } else {
        // The scaled target may have been bound above, and nothing will copy it without a camera,
        // so the clear and the UI go to the screen itself.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, gpu.width, gpu.height);
        gpu.ReportOnce(LogLevel::Warning,
                       "renderer: no camera on an object tagged \"MainCamera\"; only the UI is drawn");
        glClearColor(kNoCameraColor.r, kNoCameraColor.g, kNoCameraColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Drawn with or without a camera; each path above leaves the screen's framebuffer bound.
    if (_uiSource) gpu.ui.Draw(_uiSource(), screen.Size(), gpu.whiteTexture, _stats);

    // The transparent and particle passes leave depth writes off and blending on; both are reset
    // for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Reads what the screen's framebuffer holds at the time of the call, at the size of the last drawn
// frame. Before the first one the image comes back empty, which Screenshot takes as its sign to
// refuse.
RgbaImage Renderer::ReadPixels() const {
    RgbaImage image;
    if (!_initialized || _gpu->width <= 0 || _gpu->height <= 0) return image;
    image.width = _gpu->width;
    image.height = _gpu->height;
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(image.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, as the size of `bottomUp` assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows run bottom to top; images top to bottom. The frame is opaque whatever the
    // framebuffer keeps in its alpha.
    image.rgba.resize(bottomUp.size());
    // With a height of 3, image row 0 is taken from GL row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + static_cast<size_t>(y) * row);
    // Starts at the first pixel's alpha byte and steps a pixel at a time.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

bool Renderer::Screenshot(const std::filesystem::path& path, const OutputRules& rules) const {
    const RgbaImage image = ReadPixels();
    if (image.rgba.empty()) {
        Log::Error("renderer: cannot take a screenshot before a frame has been drawn");
        return false;
    }
    std::string error;
    if (!WritePngFile(path, image, error, rules)) {
        Log::Error("renderer: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
