// Draws known scenes offscreen and checks the colours in known places.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
const Color kSky{0.5f, 0.7f, 0.9f, 1.f};
const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kGreen{0.f, 1.f, 0.f, 1.f};

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<Window>();
        if (!_window->Open({.title = "render test", .width = kWidth, .height = kHeight, .offscreen = true}))
            GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << _window->Error();
        _world = std::make_unique<World>();
        _renderer = &_world->AddSystem<Renderer>();
        ASSERT_TRUE(_renderer->Initialize()) << _renderer->Error();
    }
    void TearDown() override {
        _world.reset();  // the renderer goes before its context
        _window.reset();
    }

    /// Runs one frame and returns what it drew.
    RgbaImage Frame() {
        EXPECT_TRUE(_window->PumpEvents(*_world));
        _world->RunFrame(1.0 / 60.0);
        RgbaImage image = _renderer->ReadPixels();
        _window->Present();
        return image;
    }

    /// The same as Frame() on a screen of `ratio` pixels a point (the window's own is 1).
    RgbaImage FrameAtRatio(float ratio) {
        EXPECT_TRUE(_window->PumpEvents(*_world));
        _world->GetScreen().Resize(kWidth, kHeight, ratio);
        _world->RunFrame(1.0 / 60.0);
        RgbaImage image = _renderer->ReadPixels();
        _window->Present();
        return image;
    }

    /// A camera looking straight down at a white ground with a box on it, the sun coming in at 60
    /// degrees from +z's side (the box's shadow lands 3 / tan(60) along +z from below it).
    DirectionalLight* AddShadowScene() {
        AddCamera(world(), {0, 10, 0}, {90, 0, 0}).SetBackgroundColor(kSky);
        GameObject* sun = world().CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({60, 0, 0});
        auto* light = sun->AddComponent<DirectionalLight>();
        light->SetColor({1, 1, 1, 1});
        light->SetAmbientColor({0.3f, 0.3f, 0.3f, 1});
        auto white = std::make_shared<Material>(Color{1, 1, 1, 1});
        AddMesh(world(), "Plane", {0, 0, 0}, white, {40, 1, 40});
        AddMesh(world(), "Box", {0, 3, 0}, white);
        return light;
    }

    World& world() { return *_world; }

    std::unique_ptr<Window> _window;
    std::unique_ptr<World> _world;
    Renderer* _renderer = nullptr;
};

TEST_F(Screenshot, OverlayShapesBlendOverTheSceneOnlyWhileGiven) {
    Camera& camera = AddCamera(world(), {0, 0, -5});
    camera.SetBackgroundColor(kSky);
    std::vector<OverlayShape> shapes = {{false, glm::mat4(1.f), kRed}};
    _renderer->SetOverlaySource([&shapes] { return shapes; });
    const RgbaImage withBox = Frame();
    // Drawn see-through: red over the sky, but not opaque red.
    const glm::u8vec4 centre = withBox.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.b, 200);
    EXPECT_GT(centre.b, 40);
    EXPECT_TRUE(PixelNear(withBox, 2, 2, kSky));
    shapes.clear();
    EXPECT_TRUE(PixelNear(Frame(), kWidth / 2, kHeight / 2, kSky));
}

TEST_F(Screenshot, RedBoxAtCentreOnSky) {
    Camera& camera = AddCamera(world(), {0, 0, -5});
    camera.SetBackgroundColor(kSky);
    AddMesh(world(), "Box", {0, 0, 0}, Unlit(kRed));
    // At +x the green box must land right of the centre, for a camera looking along +z.
    AddMesh(world(), "Box", {2, 0, 0}, Unlit(kGreen), glm::vec3(0.5f));

    const RgbaImage image = Frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(PixelNear(image, kWidth / 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(image, 2, 2, kSky));
    EXPECT_TRUE(PixelNear(image, kWidth - 3, kHeight - 3, kSky));
    const glm::vec3 green = camera.WorldToScreenPoint({2, 0, 0});
    EXPECT_GT(green.x, kWidth / 2 + 20);
    EXPECT_TRUE(PixelNear(image, static_cast<int>(green.x), static_cast<int>(green.y), kGreen));
    // The box's edge falls where the camera's conversion puts it.
    const glm::vec3 edge = camera.WorldToScreenPoint({0.5f, 0, -0.5f});
    EXPECT_TRUE(PixelNear(image, static_cast<int>(edge.x) - 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(image, static_cast<int>(edge.x) + 2, kHeight / 2, kSky));
    // Above the box is sky: y grows downwards in screen pixels and upwards in the world.
    const glm::vec3 top = camera.WorldToScreenPoint({0, 0.5f, -0.5f});
    EXPECT_TRUE(PixelNear(image, kWidth / 2, static_cast<int>(top.y) - 3, kSky));
    EXPECT_TRUE(PixelNear(image, kWidth / 2, static_cast<int>(top.y) + 3, kRed));

    const RenderStats& stats = _renderer->Stats();
    EXPECT_EQ(stats.drawCalls, 1);  // one box mesh, its colour per instance
    EXPECT_EQ(stats.triangles, 24);
}

TEST_F(Screenshot, WritesTheFrameAsPng) {
    AddCamera(world(), {0, 0, -5}).SetBackgroundColor(kSky);
    AddMesh(world(), "Sphere", {0, 0, 0}, Unlit(kRed));
    EXPECT_TRUE(_window->PumpEvents(world()));
    world().RunFrame(1.0 / 60.0);
    const auto path =
        std::filesystem::temp_directory_path() / ("huntfield-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(_renderer->Screenshot(path));
    std::string error;
    const auto loaded = LoadImageFile(path, error);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width, kWidth);
    EXPECT_EQ(loaded->height, kHeight);
    EXPECT_TRUE(PixelNear(*loaded, kWidth / 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(*loaded, 1, kHeight / 2, kSky));

    LogCapture log;
    EXPECT_FALSE(_renderer->Screenshot("/nonexistent-folder/shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(Screenshot, LightShadeAndShadow) {
    DirectionalLight* light = AddShadowScene();

    Camera& camera = *Camera::Main(world());
    const RgbaImage image = Frame();
    // The box's shadow lands 3 / tan(60) along +z from below it.
    const glm::vec3 shadow = camera.WorldToScreenPoint({0, 0, 3.f / std::tan(glm::radians(60.f))});
    const glm::vec3 lit = camera.WorldToScreenPoint({3, 0, -3});
    const int inShadow = Brightness(image, static_cast<int>(shadow.x), static_cast<int>(shadow.y));
    const int inLight = Brightness(image, static_cast<int>(lit.x), static_cast<int>(lit.y));
    // Lit ground: ambient 0.3 + sin(60) of the sun; shadowed: 0.3 + 0.3 x that (strength 0.7).
    EXPECT_NEAR(inLight, 3 * 255 * std::min(1.f, 0.3f + std::sin(glm::radians(60.f))), 12);
    EXPECT_LT(inShadow, inLight * 0.6) << "shadow " << inShadow << " vs light " << inLight;
    EXPECT_GE(_renderer->Stats().shadowCasters, 1);

    light->SetShadows(false);
    const RgbaImage unshadowed = Frame();
    EXPECT_NEAR(Brightness(unshadowed, static_cast<int>(shadow.x), static_cast<int>(shadow.y)), inLight, 6);
}

TEST_F(Screenshot, TransparentBlendsOverOpaque) {
    AddCamera(world(), {0, 0, -5}).SetBackgroundColor(kSky);
    AddMesh(world(), "Box", {0, 0, 1}, Unlit(kRed), glm::vec3(2.f));
    AddMesh(world(), "Box", {0, 0, -1}, Unlit({0, 0, 1, 0.5f}), glm::vec3(0.5f));
    const RgbaImage image = Frame();
    EXPECT_TRUE(PixelNear(image, kWidth / 2, kHeight / 2, {0.5f, 0, 0.5f, 1}));
}

TEST_F(Screenshot, FogFadesDistanceToSky) {
    Camera& camera = AddCamera(world(), {0, 0, -5});
    camera.SetBackgroundColor(kSky);
    camera.SetFog(true, 1.f, 9.f);
    AddMesh(world(), "Box", {0, 0, 0}, Unlit(kRed));  // its face 4.5 away: halfway into the fog
    const RgbaImage image = Frame();
    EXPECT_TRUE(PixelNear(image, kWidth / 2, kHeight / 2,
                          {(1.f + kSky.r) * 0.5625f - kSky.r * 0.125f, kSky.g * 0.4375f, kSky.b * 0.4375f, 1},
                          8));
}

TEST_F(Screenshot, GroundProjectorDrawsARing) {
    AddCamera(world(), {0, 10, 0}, {90, 0, 0}).SetBackgroundColor(kSky);
    AddMesh(world(), "Plane", {0, 0, 0}, Unlit({0.2f, 0.2f, 0.2f, 1}), {40, 1, 40});
    GameObject* holder = world().CreateObject("Range");
    holder->GetTransform().SetPosition({0, 5, 0});
    holder->GetTransform().SetEulerAngles({90, 0, 0});
    auto* projector = holder->AddComponent<GroundProjector>();
    projector->SetOrthographicSize(-3.f);  // the sign does not matter
    projector->SetColor({1, 1, 0, 1});

    Camera& camera = *Camera::Main(world());
    const RgbaImage image = Frame();
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    const glm::vec3 onRing = camera.WorldToScreenPoint({2.9f, 0, 0});
    const glm::vec3 outside = camera.WorldToScreenPoint({3.5f, 0, 0});
    EXPECT_TRUE(
        PixelNear(image, static_cast<int>(centre.x), static_cast<int>(centre.y), {0.2f, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(PixelNear(image, static_cast<int>(onRing.x), static_cast<int>(onRing.y), {1, 1, 0, 1}, 40));
    EXPECT_TRUE(
        PixelNear(image, static_cast<int>(outside.x), static_cast<int>(outside.y), {0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(Screenshot, ParticlesAreDrawnFacingTheCamera) {
    AddCamera(world(), {0, 0, -5}).SetBackgroundColor({0, 0, 0, 1});
    GameObject* effect = world().CreateObject("Flash");
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->Stop(true);
    particles->Emit(1);  // one particle at the origin, 0.3 across, white fading out over a second
    const RgbaImage image = Frame();
    EXPECT_EQ(_renderer->Stats().particles, 1);
    EXPECT_GT(Brightness(image, kWidth / 2, kHeight / 2), 550);
    EXPECT_EQ(Brightness(image, kWidth / 2 + 30, kHeight / 2), 0);
}

TEST_F(Screenshot, UiIsDrawnOverTheScene) {
    AddCamera(world(), {0, 0, -5}).SetBackgroundColor(kSky);
    AddMesh(world(), "Box", {0, 0, 0}, Unlit(kRed), glm::vec3(3.f));

    // A plain blue square in the top-left corner and a textured one (left half black, right
    // half white) in the bottom-right corner, in window pixels.
    auto texture = std::make_shared<UiTexture>();
    texture->width = 2;
    texture->height = 1;
    texture->rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    texture->linearFilter = false;
    UiDrawList list;
    auto quad = [&](glm::vec2 min, glm::vec2 max, glm::vec4 color, std::shared_ptr<const UiTexture> t) {
        const auto base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({min, {0, 0}, color});
        list.vertices.push_back({{max.x, min.y}, {1, 0}, color});
        list.vertices.push_back({max, {1, 1}, color});
        list.vertices.push_back({{min.x, max.y}, {0, 1}, color});
        const auto first = static_cast<uint32_t>(list.indices.size());
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            list.indices.push_back(base + i);
        list.batches.push_back({std::move(t), first, 6});
    };
    quad({0, 0}, {20, 20}, {0, 0, 1, 1}, nullptr);
    quad({kWidth - 40, kHeight - 20}, {kWidth, kHeight}, {1, 1, 1, 1}, texture);
    _renderer->SetUiSource([&]() -> const UiDrawList& { return list; });

    RgbaImage image = Frame();
    EXPECT_TRUE(PixelNear(image, 5, 5, {0, 0, 1, 1}));
    EXPECT_TRUE(PixelNear(image, 25, 5, kSky));
    EXPECT_TRUE(PixelNear(image, kWidth - 30, kHeight - 5, {0, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(image, kWidth - 10, kHeight - 5, {1, 1, 1, 1}));
    EXPECT_TRUE(PixelNear(image, kWidth / 2, kHeight / 2, kRed));
    EXPECT_EQ(_renderer->Stats().drawCalls, 3);

    // New pixels under a new version are uploaded again.
    texture->rgba = {255, 0, 0, 255, 0, 255, 0, 255};
    ++texture->version;
    image = Frame();
    EXPECT_TRUE(PixelNear(image, kWidth - 30, kHeight - 5, kRed));
    EXPECT_TRUE(PixelNear(image, kWidth - 10, kHeight - 5, kGreen));

    // A list whose indices point past its vertices is refused, once, not drawn.
    list.indices[0] = 999;
    LogCapture log;
    image = Frame();
    image = Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(PixelNear(image, 5, 5, kSky));
}

TEST_F(Screenshot, ShadowsFallInPlaceAtEveryRenderScale) {
    // The shadow scene above at each level of a screen of 3 pixels a point: the scene's target,
    // the smaller shadow map and the one-tap filter still put the shadow under the box.
    AddShadowScene();

    RenderScaleController& scale = _renderer->Scale();
    FrameAtRatio(3.f);
    Camera& camera = *Camera::Main(world());
    const glm::vec3 shadow = camera.WorldToScreenPoint({0, 0, 3.f / std::tan(glm::radians(60.f))});
    const glm::vec3 lit = camera.WorldToScreenPoint({3, 0, -3});
    ASSERT_GE(scale.LevelCount(), 4);
    for (int level = 0; level < scale.LevelCount(); ++level) {
        scale.Pin(scale.QualityAt(level).density);
        const RgbaImage image = FrameAtRatio(3.f);
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(scale.Level(), level);
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        const int inShadow = Brightness(image, static_cast<int>(shadow.x), static_cast<int>(shadow.y));
        const int inLight = Brightness(image, static_cast<int>(lit.x), static_cast<int>(lit.y));
        EXPECT_NEAR(inLight, 3 * 255 * std::min(1.f, 0.3f + std::sin(glm::radians(60.f))), 12);
        EXPECT_LT(inShadow, inLight * 0.6) << "shadow " << inShadow << " vs light " << inLight;
    }
    EXPECT_FALSE(scale.QualityAt(scale.LevelCount() - 1).softShadows);
}

TEST_F(Screenshot, ASmallerSceneIsSpreadOverTheScreenUnderASharpUi) {
    AddCamera(world(), {0, 0, -5}).SetBackgroundColor(kSky);
    AddMesh(world(), "Box", {0, 0, 0}, Unlit(kRed));
    // A white line one screen pixel wide: drawn at the screen's resolution, it stays one pixel.
    UiDrawList list;
    list.vertices = {{{50, 0}, {0, 0}, {1, 1, 1, 1}},
                     {{51, 0}, {0, 0}, {1, 1, 1, 1}},
                     {{51, kHeight}, {0, 0}, {1, 1, 1, 1}},
                     {{50, kHeight}, {0, 0}, {1, 1, 1, 1}}};
    list.indices = {0, 1, 2, 0, 2, 3};
    list.batches = {{nullptr, 0, 6}};
    _renderer->SetUiSource([&]() -> const UiDrawList& { return list; });
    _renderer->Scale().Pin(1.f);

    const RgbaImage image = FrameAtRatio(2.f);
    EXPECT_FLOAT_EQ(_renderer->Scale().Quality().sceneScale, 0.5f);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // The scene fills the whole screen, at the camera's conversions.
    EXPECT_TRUE(PixelNear(image, kWidth / 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(image, 2, 2, kSky));
    EXPECT_TRUE(PixelNear(image, kWidth - 3, kHeight - 3, kSky));
    const glm::vec3 edge = Camera::Main(world())->WorldToScreenPoint({0.5f, 0, -0.5f});
    EXPECT_TRUE(PixelNear(image, static_cast<int>(edge.x) - 3, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(image, static_cast<int>(edge.x) + 3, kHeight / 2, kSky));
    EXPECT_TRUE(PixelNear(image, 50, 10, {1, 1, 1, 1}));
    EXPECT_TRUE(PixelNear(image, 49, 10, kSky));
    EXPECT_TRUE(PixelNear(image, 51, 10, kSky));
    // The box, the copy to the screen and the UI.
    EXPECT_EQ(_renderer->Stats().drawCalls, 3);

    // Back at full density the scene draws straight to the screen again.
    _renderer->Scale().Pin(2.f);
    const RgbaImage full = FrameAtRatio(2.f);
    EXPECT_TRUE(PixelNear(full, kWidth / 2, kHeight / 2, kRed));
    EXPECT_EQ(_renderer->Stats().drawCalls, 2);
}

TEST_F(Screenshot, ManyObjectsShareFewDrawCalls) {
    AddCamera(world(), {0, 30, -40}, {35, 0, 0});
    GameObject* sun = world().CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<DirectionalLight>();
    // A map's worth of objects: ground tiles, trees, rocks, fences, animals.
    const char* meshes[] = {"Plane", "Cylinder", "Cone", "Sphere", "Box", "Capsule"};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 6; ++i)
        materials.push_back(std::make_shared<Material>(Color{0.2f * i, 0.8f, 0.3f, 1}));
    int objects = 0;
    for (int x = -30; x < 30; ++x) {
        for (int z = -30; z < 30; ++z) {
            AddMesh(world(), "Plane", {x * 2.f, 0, z * 2.f}, materials[0], {2, 1, 2});
            const int kind = 1 + (x * 7 + z * 13 + 60000) % 5;
            if ((x + z) % 3 == 0) AddMesh(world(), meshes[kind], {x * 2.f, 0.5f, z * 2.f}, materials[kind]);
            objects += (x + z) % 3 == 0 ? 2 : 1;
        }
    }
    ASSERT_GT(objects, 4000);
    Frame();
    const RenderStats& stats = _renderer->Stats();
    // At most one draw per mesh and material pair in the view and one in the shadow map.
    EXPECT_LE(stats.drawCalls, 12);
    EXPECT_GT(stats.meshInstances, 500);
    EXPECT_LT(stats.meshInstances, objects);  // culled to the view
}

}  // namespace
}  // namespace engine::test
