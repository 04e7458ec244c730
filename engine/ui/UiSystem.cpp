/*
 * Canvases and joysticks register here while in use, and each query flattens the live root
 * canvases into one list of nodes in draw order. Drawing and measuring walk that list forwards;
 * hit testing walks it backwards, so the element drawn last is hit first. The list is rebuilt by
 * each query and holds raw object pointers, so it must not be relied on after the scene changes.
 * Input handling turns the pointer's state into down, drag, up and click calls on the object
 * captured at the press, then feeds the joysticks.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ScratchVector.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/UiDrawBuilder.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // A dead entry reads as null and never matches, so registering the same live item twice leaves
    // one entry.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == &item; }))
        list.emplace_back(&item);
}

/// Drops the dead entries, and `item` when given.
template <class T>
void RemoveDead(std::vector<Ref<T>>& list, const T* item = nullptr) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == item; });
}

/// Sibling positions from the root down: sorting by them sorts into hierarchy order.
std::vector<size_t> HierarchyPath(const World& world, const GameObject& object) {
    // Filled from the object up to its root, then reversed. The second child of the third root
    // gives {2, 1}, which compares after its parent's {2} and before the fourth root's {3}.
    std::vector<size_t> path;
    const Transform* t = &object.GetTransform();
    for (; t->Parent(); t = t->Parent())
        path.push_back(static_cast<size_t>(t->SiblingIndex()));
    // A root has no parent to be counted under, so its position comes from the world's root list.
    const auto& roots = world.Roots();
    path.push_back(
        static_cast<size_t>(std::find(roots.begin(), roots.end(), &t->GetGameObject()) - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

/// The bounds of the triangles that show (a fully transparent one is not seen).
UiRect InkBounds(const UiDrawList& list) {
    constexpr float kInvisible = 0.01f;
    // The bounds start inverted, so the first visible vertex sets both corners.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const UiVertex& vertex : list.vertices) {
        if (vertex.color.a <= kInvisible) continue;
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    // Still inverted means that no vertex was visible; subtracting would give a huge negative
    // size.
    if (low.x > high.x) return {};
    return {low, high - low};
}

/// A drawn label's em in window pixels: its font size through the layout's vertical scale.
float TextPixels(const GameObject& object, const UiLayout& layout) {
    const Text* text = object.GetComponent<Text>();
    if (!text || !text->Enabled() || text->GetText().empty()) return 0.f;
    // Column 1 is where a unit step in y lands in the window, and its length ignores rotation.
    // With a scale of 1.5 and a quarter turn it is (±1.5, 0), so a font size of 20 still gives 30
    // pixels.
    const float verticalScale = glm::length(glm::vec2(layout.toWindow[1][0], layout.toWindow[1][1]));
    return static_cast<float>(text->FontSize()) * verticalScale;
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
    AddOnce(_canvases, canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    RemoveDead(_canvases, &canvas);
}

void UiSystem::Register(FloatingJoystick& joystick) {
    AddOnce(_joysticks, joystick);
}

void UiSystem::Unregister(FloatingJoystick& joystick) {
    RemoveDead(_joysticks, &joystick);
}

void UiSystem::ScanOnce() {
    if (_scanned) return;
    // Both joystick feeding and node collection ask for the scan, and the flag lets only the first
    // do the search. Items that had already registered themselves are not doubled, since Register
    // adds once.
    _scanned = true;
    for (Canvas* canvas : _world.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled()) Register(*canvas);
    for (FloatingJoystick* joystick : _world.FindObjectsOfType<FloatingJoystick>())
        if (joystick->IsActiveAndEnabled()) Register(*joystick);
}

void UiSystem::CollectNodes() {
    ScanOnce();
    // Must come before the loop below, which dereferences every entry without a check.
    RemoveDead(_canvases);
    _nodes.clear();
    struct Root {
        Canvas* canvas;
        std::vector<size_t> path;
    };
    // Only root canvases start a walk. Nested ones are reached through their parents in Collect,
    // so starting from them too would list their elements twice. Paths are worked out once here
    // rather than in every comparison of the sort.
    std::vector<Root> roots;
    for (const Ref<Canvas>& canvas : _canvases)
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            roots.push_back({canvas.Get(), HierarchyPath(_world, canvas->GetGameObject())});
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->SortingOrder() != b.canvas->SortingOrder())
            return a.canvas->SortingOrder() < b.canvas->SortingOrder();
        return a.path < b.path;
    });
    const Screen& screen = _world.GetScreen();
    for (const Root& root : roots)
        Collect(root.canvas->GetGameObject(),
                UiLayout::ForCanvas(screen.Size(), root.canvas->ScaleFactor(), screen.SafeAreaInsets()), 1.f,
                true);
}

// Depth first, parent before children, so children draw over their parent and later siblings over
// earlier ones. Alpha and blocking are passed by value, so a group affects its own object and
// descendants but not its siblings. Groups of 0.8 and, inside it, 0.5 give 0.4; once one group
// lets touches through, no group below can block them again.
void UiSystem::Collect(GameObject& object, const UiLayout& layout, float alpha, bool blocksRaycasts) {
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        alpha *= group->Alpha();
        blocksRaycasts = blocksRaycasts && group->BlocksRaycasts();
    }
    _nodes.push_back({&object, layout, alpha, blocksRaycasts});
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& childObject = child->GetGameObject();
        // Skipping the child skips its whole subtree, so later passes over the nodes need not test
        // whether an object is active.
        if (!childObject.ActiveInHierarchy()) continue;
        // A disabled nested canvas hides what it holds.
        if (const Canvas* nested = childObject.GetComponent<Canvas>(); nested && !nested->Enabled()) continue;
        Collect(childObject, layout.Child(childObject.GetComponent<RectTransform>(), *child), alpha,
                blocksRaycasts);
    }
}

const UiDrawList& UiSystem::BuildDrawList() {
    CollectNodes();
    _drawList.Clear();
    UiDrawBuilder builder(_drawList);
    for (const Node& node : _nodes)
        for (Graphic* graphic : node.object->GetComponents<Graphic>())
            if (graphic->Enabled() && graphic->IsAlive()) graphic->Draw(builder, node.layout, node.alpha);
    return _drawList;
}

std::vector<UiSystem::ElementOnScreen> UiSystem::ElementsOnScreen() {
    CollectNodes();
    std::vector<ElementOnScreen> elements;
    elements.reserve(_nodes.size());
    // One list is reused and cleared for each node, so the ink bounds and the drawn flag describe
    // that node alone.
    UiDrawList scratch;
    UiDrawBuilder builder(scratch);
    for (const Node& node : _nodes) {
        // Drawn when one of its graphics appends triangles, exactly as the frame's draw list does.
        scratch.Clear();
        for (Graphic* graphic : node.object->GetComponents<Graphic>())
            if (graphic->Enabled() && graphic->IsAlive()) graphic->Draw(builder, node.layout, node.alpha);
        const UiRect& rect = node.layout.rect;
        // All four corners are needed because the element may be turned. A 100 by 100 square
        // turned by 45 degrees has its min and max corners in one line, which alone would give
        // bounds of about 0 by 141 instead of 141 by 141.
        const glm::vec2 corners[] = {node.layout.ToWindow(rect.min), node.layout.ToWindow(rect.Max()),
                                     node.layout.ToWindow({rect.min.x, rect.Max().y}),
                                     node.layout.ToWindow({rect.Max().x, rect.min.y})};
        glm::vec2 low = corners[0];
        glm::vec2 high = corners[0];
        for (const glm::vec2& corner : corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        // Parked wholly outside the window (a hidden marker), it shows nothing either.
        const glm::vec2 window = _world.GetScreen().Size();
        // The comparisons are strict, so a rectangle that only touches the window's edge counts as
        // outside.
        const bool onScreen = high.x > 0.f && high.y > 0.f && low.x < window.x && low.y < window.y;
        elements.push_back({node.object, UiRect{low, high - low}, onScreen && !scratch.vertices.empty(),
                            elements.size(), InkBounds(scratch), TextPixels(*node.object, node.layout)});
    }
    return elements;
}

// A catching element needs no handler to be returned: a plain image that is a raycast target
// covers whatever lies behind it.
GameObject* UiSystem::RaycastTopmost(glm::vec2 windowPixel) {
    CollectNodes();
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        if (!it->blocksRaycasts) continue;
        bool catches = false;
        for (const auto& component : it->object->Components()) {
            if (!component->IsAlive() || !component->Enabled()) continue;
            if (const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                graphic && graphic->RaycastTarget())
                catches = true;
            if (const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
                handler && handler->CatchesTouchesInRect())
                catches = true;
        }
        glm::vec2 local;
        // The test is made in the element's own space, so a turned element is hit by its real
        // shape and not by its window bounds. A collapsed element has no local point and is passed
        // over.
        if (catches && it->layout.ToLocal(windowPixel, local) && it->layout.rect.Contains(local))
            return it->object;
    }
    return nullptr;
}

template <class F>
void UiSystem::ForEachHandler(GameObject& object, F&& call) {
    // The handler interface is cast across to its component to read its state. The test runs just
    // before each call, so a handler disabled by an earlier one is skipped.
    for (PointerHandler* handler : object.GetComponents<PointerHandler>()) {
        const auto* component = dynamic_cast<const Component*>(handler);
        if (component && component->IsAlive() && component->IsActiveAndEnabled()) call(*handler);
    }
}

GameObject* UiSystem::HandlerObject(GameObject* hit) {
    // The walk starts at the hit object itself, so a press on a label inside a button reaches the
    // button. A null hit ends it at once.
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        bool found = false;
        ForEachHandler(t->GetGameObject(), [&](PointerHandler&) { found = true; });
        if (found) return &t->GetGameObject();
    }
    return nullptr;
}

void UiSystem::OnInput(World& world) {
    const Input& input = world.GetInput();
    const bool held = input.PointerHeld();
    // Edges from the held state too, so that a press fed after this system ran is seen a frame
    // late rather than lost.
    const bool down = input.PointerDown() || (held && !_pointerWasHeld);
    const bool up = input.PointerUp() || (!held && _pointerWasHeld);
    // Must follow both edges above, which compare with the previous frame's value.
    _pointerWasHeld = held;
    const glm::vec2 position = input.PointerPosition();

    auto release = [&] {
        // A target destroyed during the press reads as null and gets no further calls. Otherwise
        // up is sent wherever the pointer is, and click only if the pointer is still over the same
        // handler object. The raycast comes after the up calls, so it sees what they changed.
        if (GameObject* target = _pressed.Get()) {
            const PointerEvent event{position, _pressPosition};
            ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerUp(event); });
            if (HandlerObject(RaycastTopmost(position)) == target)
                ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerClick(event); });
        }
        _pressed = nullptr;
    };
    if (down) {
        // Runs before the press position is overwritten, so the old press's events keep their own
        // starting point.
        release();  // a press whose release was never seen
        _pressPosition = position;
        // Captured for the whole press: drags go to this object even after the pointer leaves it.
        // A press over no handler stores null, and its drags and release do nothing.
        _pressed = HandlerObject(RaycastTopmost(position));
        if (GameObject* target = _pressed.Get())
            ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerDown({position, _pressPosition}); });
    } else if (held) {
        if (GameObject* target = _pressed.Get())
            ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerDrag({position, _pressPosition}); });
    }
    // Not held at the end of the frame: a release, or a tap that began and ended within it.
    if (!held && (up || down)) release();

    // A frame with no press or release collects no nodes, so the scan may not have run yet.
    ScanOnce();
    RemoveDead(_joysticks);
    // A copy: feeding a joystick may show or hide objects, which registers and unregisters.
    ScratchVector<Ref<FloatingJoystick>> joysticks;
    joysticks->assign(_joysticks.begin(), _joysticks.end());
    // Checked again at each step, because feeding one joystick may disable or destroy a later one
    // in the copy.
    for (const Ref<FloatingJoystick>& joystick : *joysticks)
        if (joystick && joystick->IsActiveAndEnabled()) joystick->ApplyHeldInput(input);
}

}  // namespace engine
