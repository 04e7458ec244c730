#pragma once
// Draws the world through its main camera with OpenGL ES 3.0, once a frame in the render phase:
// the directional light's shadow map, the meshes (instanced by mesh and material), ground
// projections, particles, then the UI's draw list on top. Needs the GL context of an open
// Window; a headless run simply has no Renderer.
//
//   Window window;  window.Open(options);               // before the renderer
//   auto& renderer = world.AddSystem<Renderer>();
//   if (!renderer.Initialize()) { /* renderer.Error() says why */ }
//   renderer.SetUiSource([&]() -> const UiDrawList& { return ui.BuildDrawList(); });
//   ... each frame: window.PumpEvents(world); world.RunFrame(dt);
//       [renderer.Screenshot(path);]  window.Present();
//
// Destroy the world (and so the renderer) before closing the window: the renderer frees its
// GL objects only while the context it made them in is still current.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderScaleController.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class ProgramBinaryCache;
struct UiDrawList;

/// A debug shape drawn over the scene: a unit cube or a sphere of diameter 1 under `model`.
struct OverlayShape {
    bool sphere = false;
    glm::mat4 model{1.f};
    Color color;
};

class Renderer : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Render;
    Renderer();
    ~Renderer() override;

    /// Prepares the GL objects in the current context; false, with Error() saying why, when
    /// there is no usable OpenGL ES 3 context. The first frame calls it when nobody has.
    bool Initialize();
    const std::string& Error() const { return _error; }
    /// Where Initialize() keeps the linked programs for the next start, when the driver hands
    /// them out; none by default. A damaged, stale or missing file only means compiling.
    void SetProgramCache(std::filesystem::path file) { _programCache = std::move(file); }

    /// Where the UI's triangles come from: called once a frame, after the 3D scene is drawn,
    /// and expected to return this frame's list.
    void SetUiSource(std::function<const UiDrawList&()> source) { _uiSource = std::move(source); }
    /// Debug shapes of this frame, drawn unlit and see-through with the scene; none by default.
    void SetOverlaySource(std::function<std::vector<OverlayShape>()> source) {
        _overlaySource = std::move(source);
    }

    void OnRender(World& world) override;

    /// How finely the 3D scene is drawn (the UI always at the screen's resolution): held at full
    /// density unless told to Adapt() to the frame time or Pin() a density.
    RenderScaleController& Scale() { return _scale; }
    const RenderScaleController& Scale() const { return _scale; }

    /// Counts of the last frame drawn.
    const RenderStats& Stats() const { return _stats; }

    /// The last frame's pixels as drawn (what the window shows once presented). Valid from the
    /// end of the render phase until the window presents the frame.
    RgbaImage ReadPixels() const;
    /// Writes ReadPixels() as a PNG; false, with the reason logged, when it cannot.
    bool Screenshot(const std::filesystem::path& path, const OutputRules& rules = {}) const;

private:
    struct Gpu;
    void DrawScene(World& world);
    void AddOverlay(Gpu& gpu);
    /// `cache` loaded from the program cache file, or null when programs are not to be kept.
    ProgramBinaryCache* OpenProgramCache(ProgramBinaryCache& cache, const char* version) const;

    std::unique_ptr<Gpu> _gpu;
    std::string _error;
    std::filesystem::path _programCache;
    bool _initialized = false;
    bool _failed = false;
    std::function<const UiDrawList&()> _uiSource;
    std::function<std::vector<OverlayShape>()> _overlaySource;
    RenderStats _stats;
    RenderScaleController _scale;
};

}  // namespace engine
