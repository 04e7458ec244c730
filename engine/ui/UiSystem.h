#pragma once
// Runs the UI: routes the primary pointer to the element under it each frame, feeds the
// joysticks the keyboard and scripted input, and builds the draw list the renderer draws after
// the 3D scene. Add it to the world after the input back ends (window, input script), so that it
// sees the frame's input.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;
class FloatingJoystick;
class GameObject;
class World;

class UiSystem : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::UiRouting;
    explicit UiSystem(World& world) : _world(world) {}

    void OnInput(World& world) override;

    /// Every enabled root canvas's visible elements, canvases in sorting order and elements in
    /// hierarchy order. Valid until the next call.
    const UiDrawList& BuildDrawList();

    /// One UI element of this frame as the player sees it: its rectangle's axis-aligned bounds
    /// in window pixels (top-left origin) and whether it puts anything on the screen (draws
    /// triangles at least partly inside the window).
    struct ElementOnScreen {
        const GameObject* object;
        UiRect windowRect;
        bool drawn;
        /// Place in the frame's draw order among all visited elements (later draws over earlier).
        size_t drawOrder;
        /// The bounds of what it drew (its visible triangles: a label's glyphs, not its box).
        UiRect inkRect;
        /// A label's em in window pixels (its font size at its canvas's scale and its own); 0 for
        /// anything else.
        float textPixels;
    };
    /// Every element on an enabled root canvas this frame, in draw order.
    std::vector<ElementOnScreen> ElementsOnScreen();

    /// The topmost touch-catching element under a window pixel: an image or label that catches
    /// touches, or a joystick's area, outside any group that lets touches through. Null for none.
    GameObject* RaycastTopmost(glm::vec2 windowPixel);
    /// The object holding the press in progress, if any.
    GameObject* PressedObject() const { return _pressed.Get(); }

    /// Kept by canvases and joysticks while they are enabled and active, so that no frame has
    /// to search the whole scene; those enabled before the system existed are found once.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(FloatingJoystick& joystick);
    void Unregister(FloatingJoystick& joystick);

private:
    /// One UI object of this frame, in draw order.
    struct Node {
        GameObject* object;
        UiLayout layout;
        float alpha;
        bool blocksRaycasts;
    };

    void ScanOnce();
    void CollectNodes();
    void Collect(GameObject& object, const UiLayout& layout, float alpha, bool blocksRaycasts);
    /// The nearest object from `hit` upwards with an enabled pointer handler.
    static GameObject* HandlerObject(GameObject* hit);
    template <class F>
    static void ForEachHandler(GameObject& object, F&& call);

    World& _world;
    bool _scanned = false;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<FloatingJoystick>> _joysticks;
    std::vector<Node> _nodes;
    UiDrawList _drawList;
    Ref<GameObject> _pressed;
    glm::vec2 _pressPosition{0.f};
    bool _pointerWasHeld = false;
};

}  // namespace engine
